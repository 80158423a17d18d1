/*
 * Sorts a convex polygon's edges into right, left and flat row bounds, and fills polygons with one
 * colour by running CoverConvex into a PixelStore.
 */
#include "pipeline/raster/raster_fill.h"

namespace veltra {

raster::RowBounds::RowBounds(const PixelPoint* v, int count, std::int64_t s, std::int64_t top) {
  for (int i = 0; i < count; ++i) {
    const PixelPoint& a = v[i];
    const PixelPoint& b = v[(i + 1) % count];
    const std::int64_t sdx = s * (b.x - a.x);
    const std::int64_t d = s * (b.y - a.y);
    if (d == 0) {
      flatDx[Slot(nf)] = sdx;
      flatY[Slot(nf++)] = a.y;
    } else if (d > 0) {
      rightX[Slot(nr)] = a.x;
      rights[Slot(nr++)] = FloorStepper(sdx * (top - a.y), sdx, d);
    } else {
      // Negating d keeps the stepper's divisor positive: a.x = 5, n = 3, d = -2 gives the left
      // bound 5 - 1 = 4.
      leftX[Slot(nl)] = a.x;
      lefts[Slot(nl++)] = FloorStepper(sdx * (top - a.y), sdx, -d);
    }
  }
}

void FillConvex(const PixelTarget& t, const PixelPoint* v, int count, std::uint32_t pixel) {
  PixelStore store(t, pixel);
  CoverConvex(t, v, count, store);
}

}  // namespace veltra
