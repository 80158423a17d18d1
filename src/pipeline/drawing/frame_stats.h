#pragma once
// What a frame notes about itself. While the stage read-out is on: the time each pass took,
// from a steady clock, under the name of what that pass did, and how many primitives were
// culled and drawn. While the map of painter's errors is drawn: how many pixels differ.
// With the read-out off the clock is never read.
#include <array>
#include <chrono>
#include <cstdint>

namespace veltra {

// The passes of a frame as the frame runs them. Some do two stages' work in one pass over the
// data, and their names say so: rotation and projection share the first pass over the points
// (in points mode the projection comes with the copy into DrawPoints), depth keys and facing
// values share one pass over the triangles.
enum class FrameStage : int { kPoints, kTriangles, kSort, kDraw };
inline constexpr std::size_t kFrameStages = 4;

struct FrameStats {
  using Clock = std::chrono::steady_clock;

  bool measuring = false;  // the read-out is on: the passes below are being timed
  // Per pass: whether it ran in this frame, its name and its time in milliseconds.
  std::array<bool, kFrameStages> ran{};
  std::array<const char*, kFrameStages> names{};
  std::array<double, kFrameStages> ms{};
  // Triangles the culling pass removed, kept from the last frame that ran it (-1: none yet),
  // and the primitives handed to the drawing in the last frame.
  std::int64_t culled = -1;
  std::int64_t drawn = 0;
  Clock::time_point lap{};  // the end of the last pass timed
  Clock::time_point end{};  // the end of the frame

  // Pixels where painter's order and the depth test disagree, of how many; -1 when the
  // last frame drew no map.
  std::int64_t errorPixels = -1;
  std::int64_t pixels = 0;

  // While the overdraw map is drawn: the paints of all pixels, the pixels painted and the most
  // paints of one pixel; overdrawPaints is -1 when the last frame drew no map.
  std::int64_t overdrawPaints = -1;
  std::int64_t overdrawCovered = 0;
  std::int64_t overdrawMost = 0;
};

// The start of a frame: clears what the last frame noted of its passes and starts the clock
// when measuring.
inline void BeginFrameStats(FrameStats& stats, bool measuring) {
  stats.measuring = measuring;
  stats.ran.fill(false);
  stats.errorPixels = -1;
  stats.overdrawPaints = -1;
  if (measuring) stats.lap = FrameStats::Clock::now();
}

// The pass that has just ended: its time since the last mark.
inline void EndStage(FrameStats& stats, FrameStage stage, const char* name) {
  if (!stats.measuring) return;
  const FrameStats::Clock::time_point now = FrameStats::Clock::now();
  const auto k = static_cast<std::size_t>(stage);
  stats.ran[k] = true;
  stats.names[k] = name;
  stats.ms[k] = std::chrono::duration<double, std::milli>(now - stats.lap).count();
  stats.lap = now;
  if (stage == FrameStage::kDraw) stats.end = now;
}

}  // namespace veltra
