#pragma once
// Every point's screen position rounded to a whole pixel, four bytes a point, for the making
// of a draw list without a frame before it: after a depth sort the triangles name their
// points in no order, and those scattered reads land in an array a tenth the size of the
// records, with the centre added and the rounding done once per point in a pass in point
// order instead of once per corner.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pipeline/bands/draw_list.h"

namespace veltra {

// A corner as CornerSlotOf rounds it; x = kCornerMark where it cannot be: y = 1 for a
// position too far out for 16 bits, y = 0 for one not a number or infinite.
struct PixelCorner {
  std::int16_t x, y;
};

inline PixelCorner PixelCornerOf(const SurfacePoint& v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {kCornerMark, 0};
  if (!(std::fabs(v.x) <= 32000.0f && std::fabs(v.y) <= 32000.0f)) return {kCornerMark, 1};
  return {static_cast<std::int16_t>(RoundToPixel(v.x)), static_cast<std::int16_t>(RoundToPixel(v.y))};
}

// The slot CornerSlotOf gives for the three screen positions these corners were made from:
// one corner not a number or infinite draws nothing, one far out sends the triangle the long
// way.
inline CornerSlot CornerSlotOf(const PixelCorner (&c)[3]) {
  if (c[0].x == kCornerMark || c[1].x == kCornerMark || c[2].x == kCornerMark) {
    bool finite = true;
    for (const PixelCorner& k : c) finite = finite && !(k.x == kCornerMark && k.y == 0);
    return {{kCornerMark, 0, 0}, {static_cast<std::int16_t>(finite), 0, 0}};
  }
  return {{c[0].x, c[1].x, c[2].x}, {c[0].y, c[1].y, c[2].y}};
}

// The corner of every point of Points (element 0 the centre's, read for an index outside
// 1..N, as CornerOf places such a vertex).
struct PixelCorners {
  std::vector<PixelCorner> at;

  const PixelCorner& Of(std::int32_t index) const {
    const bool inside = index >= 1 && static_cast<std::size_t>(index) < at.size();
    return at[inside ? static_cast<std::size_t>(index) : 0];
  }
};

}  // namespace veltra
