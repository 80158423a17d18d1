#pragma once
// The animation tick and its read-out of how much of the pause before it the frame took.
#include <cstdint>
#include <string>

#include "app/core/program_state.h"
#include "app/core/shell.h"

namespace veltra {

// work / pause as a percentage with two decimals, "12.34%" for 0.1234. A pause of 0 (two
// ticks within one counter unit) gives "0.00%" rather than a division by zero; absurdly
// large shares are capped at 10^15 %.
std::string TimingReadoutText(std::uint64_t work, std::uint64_t pause);
// work * 100 / pause rounded halves to even within the int range; 0 for a pause of 0.
int TimingBarPosition(std::uint64_t work, std::uint64_t pause);
// One tick: the frame while PowerOn is not 0, then the read-out in status part 3 and on the
// timing bar.
void AnimationTick(ProgramState& state, Shell& shell);

}  // namespace veltra
