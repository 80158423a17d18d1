#pragma once
// One-pixel segments, handed to a sink (pixel_sinks.h): the plain rule for a segment that the
// target cuts, and a walk without tests for one wholly inside it, the usual case. Both visit
// the same pixels, each once.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "pipeline/raster/pixel_sinks.h"
#include "pipeline/raster/raster_primitives.h"
#include "pipeline/raster/raster_rows.h"

namespace veltra {
namespace raster {

inline bool Holds(const PixelTarget& t, PixelPoint a) {
  return a.x >= t.x0 && a.x < t.x1 && a.y >= t.y0 && a.y < t.y1;
}

// A segment wholly inside the target from a, steps + 1 pixels: the same rounding as
// FloorStepper with no test per pixel. Along the longer axis each step moves by (ax, ay),
// across it by (cx, cy) towards the sign of rise whenever the remainder of the exact line
// carries.
template <class Sink>
void WalkSegment(PixelPoint a, std::int64_t steps, std::int64_t run, std::int64_t rise,
                 bool flat, Sink& sink) {
  // Pixel k lies floor((2 rise k + run) / (2 run)) across; r is that remainder, in [0, 2 run).
  const std::int64_t d = 2 * run;
  const std::int64_t up = 2 * std::llabs(rise);
  const std::int64_t ax = flat ? 1 : 0, ay = 1 - ax, cx = ay, cy = ax;
  std::int64_t r = run, x = a.x, y = a.y;
  if (rise >= 0) {
    for (std::int64_t k = 0; k <= steps; ++k, x += ax, y += ay) {
      sink.Dot(y, x);
      r += up;
      if (r >= d) {
        r -= d;
        x += cx;
        y += cy;
      }
    }
  } else {
    for (std::int64_t k = 0; k <= steps; ++k, x += ax, y += ay) {
      sink.Dot(y, x);
      r -= up;
      if (r < 0) {
        r += d;
        x -= cx;
        y -= cy;
      }
    }
  }
}

// A segment at most 45 degrees from the rows, a.x <= b.x, through a target that may cut it:
// y = a.y + floor((2 dy (x - a.x) + dx) / (2 dx)), the exact line with halves rounded up.
template <class Sink>
void ClippedFlatSegment(const PixelTarget& t, PixelPoint a, PixelPoint b, Sink& sink) {
  const std::int64_t dx = b.x - a.x;
  const std::int64_t dy = b.y - a.y;
  if (dx == 0) {
    if (Holds(t, a)) sink.Dot(a.y, a.x);
    return;
  }
  const std::int64_t from = std::max<std::int64_t>(a.x, t.x0);
  const std::int64_t to = std::min<std::int64_t>(b.x, t.x1 - 1);
  if (from > to) return;
  FloorStepper y(2 * dy * (from - a.x) + dx, 2 * dy, 2 * dx);
  for (std::int64_t x = from; x <= to; ++x, y.next()) {
    const std::int64_t row = a.y + y.value();
    if (row >= t.y0 && row < t.y1) sink.Dot(row, x);
  }
}

// The same with the axes exchanged: a steep segment, a.y < b.y.
template <class Sink>
void ClippedSteepSegment(const PixelTarget& t, PixelPoint a, PixelPoint b, Sink& sink) {
  const std::int64_t dx = b.x - a.x;
  const std::int64_t dy = b.y - a.y;
  const std::int64_t from = std::max<std::int64_t>(a.y, t.y0);
  const std::int64_t to = std::min<std::int64_t>(b.y, t.y1 - 1);
  if (from > to) return;
  FloorStepper x(2 * dx * (from - a.y) + dy, 2 * dx, 2 * dy);
  for (std::int64_t y = from; y <= to; ++y, x.next()) {
    const std::int64_t col = a.x + x.value();
    if (col >= t.x0 && col < t.x1) sink.Dot(y, col);
  }
}

}  // namespace raster

// The pixels DrawSegment sets, handed to the sink.
template <class Sink>
void CoverSegment(const PixelTarget& t, PixelPoint a, PixelPoint b, Sink& sink) {
  const std::int64_t adx = std::llabs(b.x - a.x);
  const std::int64_t ady = std::llabs(b.y - a.y);
  const bool flat = adx >= ady;
  // Walked from its lower end along the longer axis, so both directions give one set.
  if (flat ? a.x > b.x : a.y > b.y) std::swap(a, b);
  if (raster::Holds(t, a) && raster::Holds(t, b) && (adx > 0 || ady > 0)) {
    if (flat)
      raster::WalkSegment(a, adx, adx, b.y - a.y, true, sink);
    else
      raster::WalkSegment(a, ady, ady, b.x - a.x, false, sink);
    return;
  }
  if (flat)
    raster::ClippedFlatSegment(t, a, b, sink);
  else
    raster::ClippedSteepSegment(t, a, b, sink);
}

// The closed outline of a polygon: its segments in turn.
template <class Sink>
void CoverOutline(const PixelTarget& t, const PixelPoint* v, int count, Sink& sink) {
  for (int i = 0; i < count; ++i) CoverSegment(t, v[i], v[(i + 1) % count], sink);
}

}  // namespace veltra
