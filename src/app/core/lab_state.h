#pragma once
// What the shell keeps for the laboratory's read-outs and the replay between frames.
#include <array>
#include <cstdint>

#include "pipeline/drawing/frame_stats.h"
#include "pipeline/frame/frame_replay.h"

namespace veltra {

// The frames timed since the stage read-out last changed, summed pass by pass.
struct StageWindow {
  bool open = false;  // a first frame has been shown; start is its end
  FrameStats::Clock::time_point start{};
  std::int64_t frames = 0;  // frames ended after start
  std::array<double, kFrameStages> ms{};
  std::array<std::int64_t, kFrameStages> runs{};
  std::array<const char*, kFrameStages> names{};
};

// The replay of the frame shown: ticks of the animation timer draw it a part at a time.
struct ReplayState {
  bool running = false;
  ReplayCursor cursor;
  std::int64_t length = 0;  // primitives the frame draws
  std::int64_t tick = 0;    // ticks done
  std::int64_t ticks = 1;   // ticks it takes
};

}  // namespace veltra
