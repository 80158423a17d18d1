#pragma once
// "Replay": the frame shown drawn again one primitive at a time in its drawing order, over
// about three seconds whatever the count. While it runs, the ticks of the animation timer
// advance it instead of turning the model; any other command and any new frame end it.
#include "app/commands/command_actions.h"
#include "app/core/program_state.h"
#include "app/core/shell.h"

namespace veltra {

// About three seconds of the timer's period, at least one tick.
std::int64_t ReplayTicks(std::int32_t speedMs);
// The command: starts (or starts again) the replay of the frame shown.
void StartReplay(CommandCall& call);
// One tick: draws the next part, and after the last part the frame once more as usual; false
// when no replay runs.
bool AdvanceReplay(ProgramState& state, Shell& shell);
// Ends a running replay with the whole frame drawn again.
void StopReplay(ProgramState& state, Shell& shell);

}  // namespace veltra
