/*
 * Counts paint instead of drawing it: the raster coverage rules walk a primitive's pixels and a
 * sink hands each one to the counter. Begin sizes and clears the counter, each Ellipse or Polygon
 * then takes a new number before it offers a pixel, and TotalsOf sums the result.
 */
#include "pipeline/depth/paint_counts.h"

#include <algorithm>
#include <cmath>

#include "pipeline/raster/raster_ellipses.h"
#include "pipeline/raster/raster_fill.h"
#include "pipeline/raster/raster_segments.h"
#include "pipeline/raster/raster_surface.h"

namespace veltra {

void PaintCounter::Begin(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  counts_.assign(pixels, 0);
  stamps_.assign(pixels, 0);
  // The number and the stamps are both 0 here, so Paint adds nothing until the first
  // NextPrimitive.
  primitive_ = 0;
}

PixelTarget CountingSurface::Target() const {
  // The coverage rules only index the target; the pixels are never written.
  PixelTarget t;
  t.stride = counter_.width();
  t.x1 = counter_.width();
  t.y1 = counter_.height();
  return t;
}

// Ring and fill count alike: one primitive either way.
void CountingSurface::Ellipse(float x1, float y1, float x2, float y2, std::int32_t,
                              std::int32_t) {
  counter_.NextPrimitive();
  std::int64_t r[4];
  if (!EllipseBoxPixels(x1, y1, x2, y2, r)) return;
  const PixelTarget t = Target();
  CountingSink sink{counter_, t.stride};
  CoverDisc(t, r[0], r[1], r[2], r[3], nullptr, sink);
}

void CountingSurface::Polygon(const std::array<SurfacePoint, 3>& vertices, std::int32_t,
                              std::optional<std::int32_t> fill) {
  counter_.NextPrimitive();
  PixelPoint p[8];
  const int n = ToPixelPolygon(vertices.data(), 3, p);
  if (n == 0) return;
  const PixelTarget t = Target();
  CountingSink sink{counter_, t.stride};
  // Fill and outline overlap, but both run under one number, so a shared pixel counts once.
  if (fill) CoverConvex(t, p, n, sink);
  CoverOutline(t, p, n, sink);
}

PaintTotals TotalsOf(const PaintCounter& counter) {
  PaintTotals totals;
  // Counts of 0, 2 and 3 give paints 5, covered 2 and most 3.
  for (const std::uint32_t c : counter.counts()) {
    totals.paints += c;
    totals.covered += c != 0 ? 1 : 0;
    totals.most = std::max<std::int64_t>(totals.most, c);
  }
  return totals;
}

}  // namespace veltra
