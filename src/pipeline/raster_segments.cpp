// One-pixel segments: the plain rule for a segment that the target cuts, and a walk without
// tests for one wholly inside it, the usual case. Both visit the same pixels.
#include <cstdlib>
#include <utility>

#include "pipeline/raster_primitives.h"
#include "pipeline/raster_rows.h"

namespace veltra {
namespace {

using raster::FloorStepper;

void Plot(const PixelTarget& t, std::int64_t x, std::int64_t y, std::uint32_t pixel) {
  if (x >= t.x0 && x < t.x1 && y >= t.y0 && y < t.y1) t.pixels[y * t.stride + x] = pixel;
}

bool Holds(const PixelTarget& t, PixelPoint a) {
  return a.x >= t.x0 && a.x < t.x1 && a.y >= t.y0 && a.y < t.y1;
}

// A segment wholly inside the target: the same rounding as FloorStepper, stepped along a
// pointer with no test per pixel. Along the longer axis the pointer moves by `along`, across
// it by `across` whenever the remainder of the exact line carries.
void WalkSegment(std::uint32_t* p, std::int64_t steps, std::int64_t run, std::int64_t rise,
                 std::ptrdiff_t along, std::ptrdiff_t across, std::uint32_t pixel) {
  // Pixel k lies floor((2 rise k + run) / (2 run)) across; r is that remainder, in [0, 2 run).
  const std::int64_t d = 2 * run;
  const std::int64_t up = 2 * std::llabs(rise);
  std::int64_t r = run;
  if (rise >= 0) {
    for (std::int64_t k = 0; k <= steps; ++k, p += along) {
      *p = pixel;
      r += up;
      if (r >= d) {
        r -= d;
        p += across;
      }
    }
  } else {
    for (std::int64_t k = 0; k <= steps; ++k, p += along) {
      *p = pixel;
      r -= up;
      if (r < 0) {
        r += d;
        p -= across;
      }
    }
  }
}

// A segment at most 45 degrees from the rows, a.x <= b.x, through a target that may cut it:
// y = a.y + floor((2 dy (x - a.x) + dx) / (2 dx)), the exact line with halves rounded up.
void ClippedFlatSegment(const PixelTarget& t, PixelPoint a, PixelPoint b, std::uint32_t pixel) {
  const std::int64_t dx = b.x - a.x;
  const std::int64_t dy = b.y - a.y;
  if (dx == 0) {
    Plot(t, a.x, a.y, pixel);
    return;
  }
  const std::int64_t from = std::max<std::int64_t>(a.x, t.x0);
  const std::int64_t to = std::min<std::int64_t>(b.x, t.x1 - 1);
  if (from > to) return;
  FloorStepper y(2 * dy * (from - a.x) + dx, 2 * dy, 2 * dx);
  for (std::int64_t x = from; x <= to; ++x, y.next()) {
    const std::int64_t row = a.y + y.value();
    if (row >= t.y0 && row < t.y1) t.pixels[row * t.stride + x] = pixel;
  }
}

// The same with the axes exchanged: a steep segment, a.y < b.y.
void ClippedSteepSegment(const PixelTarget& t, PixelPoint a, PixelPoint b, std::uint32_t pixel) {
  const std::int64_t dx = b.x - a.x;
  const std::int64_t dy = b.y - a.y;
  const std::int64_t from = std::max<std::int64_t>(a.y, t.y0);
  const std::int64_t to = std::min<std::int64_t>(b.y, t.y1 - 1);
  if (from > to) return;
  FloorStepper x(2 * dx * (from - a.y) + dy, 2 * dx, 2 * dy);
  for (std::int64_t y = from; y <= to; ++y, x.next()) {
    const std::int64_t col = a.x + x.value();
    if (col >= t.x0 && col < t.x1) t.pixels[y * t.stride + col] = pixel;
  }
}

}  // namespace

void DrawSegment(const PixelTarget& t, PixelPoint a, PixelPoint b, std::uint32_t pixel) {
  const std::int64_t adx = std::llabs(b.x - a.x);
  const std::int64_t ady = std::llabs(b.y - a.y);
  const bool flat = adx >= ady;
  // Walked from its lower end along the longer axis, so both directions give one set.
  if (flat ? a.x > b.x : a.y > b.y) std::swap(a, b);
  if (Holds(t, a) && Holds(t, b) && (adx > 0 || ady > 0)) {
    std::uint32_t* start = t.pixels + a.y * t.stride + a.x;
    if (flat)
      WalkSegment(start, adx, adx, b.y - a.y, 1, t.stride, pixel);
    else
      WalkSegment(start, ady, ady, b.x - a.x, t.stride, 1, pixel);
    return;
  }
  if (flat)
    ClippedFlatSegment(t, a, b, pixel);
  else
    ClippedSteepSegment(t, a, b, pixel);
}

}  // namespace veltra
