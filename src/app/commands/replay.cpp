/*
 * Spreads the drawing of one frame over timer ticks. StartReplay fixes the primitive and tick
 * counts and prepares the cursor; AdvanceReplay then draws a growing share from that cursor, and
 * the last tick goes through DrawAgain, whose AfterFrame clears the running flag.
 */
#include "app/commands/replay.h"

#include <algorithm>
#include <cmath>

#include "app/core/drawing.h"
#include "pipeline/frame/frame_replay.h"

namespace veltra {
namespace {

constexpr double kReplayMs = 3000;

}  // namespace

std::int64_t ReplayTicks(std::int32_t speedMs) {
  const double period = std::max(speedMs, 1);
  // A speed of 60 gives 50 ticks; 10000 would round to 0 and is raised to 1, as AdvanceReplay
  // divides by this count.
  return std::max<std::int64_t>(1, std::llround(kReplayMs / period));
}

void StartReplay(CommandCall& call) {
  ProgramState& state = call.state;
  if (!state.GraphicAreaExists) return;
  ReplayState& replay = state.Replay;
  replay = ReplayState{};
  replay.length = ReplayLength(state.Model, state.View);
  replay.ticks = ReplayTicks(state.View.Speed);
  replay.running = true;
  ColoursForDrawing(state);
  BeginReplay(state.Model, state.View, call.shell.GraphicSurface(), state.Frame, replay.cursor);
}

bool AdvanceReplay(ProgramState& state, Shell& shell) {
  ReplayState& replay = state.Replay;
  if (!replay.running) return false;
  // With length 10 and 4 ticks the shares are 3, 5, 8 and 10, so the last tick reaches the whole.
  ++replay.tick;
  // Primitives shown after this tick: the same share of the whole at every tick, rounded up.
  const std::int64_t shown = (replay.length * replay.tick + replay.ticks - 1) / replay.ticks;
  ReplayUpTo(state.Model, state.View, shell.GraphicSurface(), state.Frame, replay.cursor, shown);
  if (replay.tick >= replay.ticks) DrawAgain(state, shell);  // ends it, with the read-outs
  return true;
}

void StopReplay(ProgramState& state, Shell& shell) {
  if (state.Replay.running) DrawAgain(state, shell);
}

}  // namespace veltra
