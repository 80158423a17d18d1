/*
 * Runs one timer tick and shows how its work compares with the pause before it, as a percentage
 * text and a bar position. AnimationTick measures both spans from the shell's time stamps, and a
 * zero pause reads as 0 instead of being divided by.
 */
#include "app/commands/animation_tick.h"

#include <charconv>

#include "app/commands/replay.h"
#include "app/core/drawing.h"
#include "text/rounding.h"

namespace veltra {
namespace {

// Counter values read on different cores may step back slightly; that reads as no time.
std::uint64_t Elapsed(std::uint64_t later, std::uint64_t earlier) {
  return later >= earlier ? later - earlier : 0;
}

void AppendDigits(std::string& out, std::uint64_t value, int minimumDigits) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  const auto count = static_cast<int>(result.ptr - digits);
  for (int i = count; i < minimumDigits; ++i) out += '0';
  out.append(digits, result.ptr);
}

}  // namespace

std::string TimingReadoutText(std::uint64_t work, std::uint64_t pause) {
  // Keeps the value well inside 64 bits, so the cast to an unsigned integer below stays defined.
  constexpr double kLargestHundredths = 1e17;
  double hundredths = 0;
  if (pause != 0) {
    hundredths = RoundHalfEven(static_cast<double>(work) / static_cast<double>(pause) * 10000.0);
    if (hundredths > kLargestHundredths) hundredths = kLargestHundredths;
  }
  // Work 1 over pause 2000 gives 5 hundredths, split into 0 and 5; the second part is padded to
  // two digits, making "0.05%" and not "0.5%".
  const auto whole = static_cast<std::uint64_t>(hundredths);
  std::string text;
  AppendDigits(text, whole / 100, 1);
  text += '.';
  AppendDigits(text, whole % 100, 2);
  text += '%';
  return text;
}

int TimingBarPosition(std::uint64_t work, std::uint64_t pause) {
  if (pause == 0) return 0;
  return RoundToInt32(static_cast<double>(work) * 100.0 / static_cast<double>(pause));
}

void AnimationTick(ProgramState& state, Shell& shell) {
  // LastTickStamp changes meaning here: between ticks it is the stamp at which the last one ended,
  // and from here to the last line it holds the length of the pause.
  state.LastTickStamp = Elapsed(shell.TimeStamp(), state.LastTickStamp);
  const std::uint64_t start = shell.TimeStamp();
  // A replay in progress takes the ticks; the model turns again once it is done.
  if (!AdvanceReplay(state, shell) && state.View.PowerOn != 0) AnimateStep(state, shell);
  const std::uint64_t work = Elapsed(shell.TimeStamp(), start);
  shell.SetStatusText(2, TimingReadoutText(work, state.LastTickStamp));
  shell.SetTimingBarPosition(TimingBarPosition(work, state.LastTickStamp));
  state.LastTickStamp = shell.TimeStamp();
}

}  // namespace veltra
