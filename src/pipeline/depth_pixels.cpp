/*
 * Works out the keys of triangles and discs and tests them against a band's front. KeyPlaneOf and
 * WideKeyPlaneOf fit a plane through three corners with PlaneOf and take its range and tolerance
 * from SpreadOf. To draw, a primitive marks its pixels in the stamp buffer, then the marked pixels
 * of its box are tested and coloured; a triangle within one pixel skips the stamps. ClearDepthBand
 * must run before a frame's first primitive, as old stamps are told from new ones only by number.
 */
#include "pipeline/depth_pixels.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "model/check.h"

namespace veltra {
namespace {

struct Spread {
  float lowest, highest, tolerance;
};

// The key's range over the corners, and the tolerance: the key's spread over one pixel, never
// more than that range (all of it for a triangle of no area).
Spread SpreadOf(const double k[3], double dx, double dy, bool planar) {
  const double lowest = std::min({k[0], k[1], k[2]});
  const double highest = std::max({k[0], k[1], k[2]});
  // A step to a neighbouring pixel, diagonals included, changes the key by at most |dx| + |dy|:
  // steps of 0.5 and -0.25 give 0.75, cut to 0.6 if the corner keys span only 0.6.
  const double perPixel = planar ? std::fabs(dx) + std::fabs(dy) : highest - lowest;
  return {static_cast<float>(lowest), static_cast<float>(highest),
          static_cast<float>(std::min(perPixel, highest - lowest))};
}

// The steps of the key along the longest side of a triangle of no area; none when its corners
// are one point.
void AlongLongestSide(const double x[3], const double y[3], const double k[3], int& from,
                      double& dx, double& dy) {
  double longest = 0;
  from = 0;
  dx = dy = 0;
  for (int a = 0; a < 3; ++a) {
    const int b = (a + 1) % 3;
    const double ux = x[b] - x[a], uy = y[b] - y[a];
    const double length2 = ux * ux + uy * uy;
    // Sides of no length never pass this test, so nothing divides by zero. A side from (0, 0) with
    // key 1 to (4, 0) with key 3 gives dx = 2 * 4 / 16 = 0.5 and dy = 0.
    if (length2 > longest) {
      longest = length2;
      from = a;
      dx = (k[b] - k[a]) * ux / length2;
      dy = (k[b] - k[a]) * uy / length2;
    }
  }
}

// The plane through three corners about corner 0: its key there and its steps; false for a
// triangle of no area, whose key is then known only within its range.
bool PlaneOf(const double x[3], const double y[3], const double k[3], double& k0, double& dx,
             double& dy) {
  const double ax = x[1] - x[0], ay = y[1] - y[0], bx = x[2] - x[0], by = y[2] - y[0];
  const double ak = k[1] - k[0], bk = k[2] - k[0];
  // Twice the signed area; its sign cancels in the steps, so either winding serves. Corners (0,
  // 0), (4, 0), (0, 2) with keys 1, 3, 2 give det = 8, dx = 4 / 8 = 0.5 and dy = 4 / 8 = 0.5.
  const double det = ax * by - bx * ay;
  if (det != 0) {
    const double inverse = 1.0 / det;
    k0 = k[0];
    dx = (ak * by - bk * ay) * inverse;
    dy = (ax * bk - bx * ak) * inverse;
    return true;
  }
  int from = 0;
  AlongLongestSide(x, y, k, from, dx, dy);
  // Without a slope the largest corner key stands for the whole triangle; otherwise the key is
  // carried along the slope to corner 0, from which callers measure.
  if (dx == 0 && dy == 0)
    k0 = std::max({k[0], k[1], k[2]});
  else
    k0 = k[from] + dx * (x[0] - x[from]) + dy * (y[0] - y[from]);
  return false;
}

}  // namespace

DepthBand DepthBandOf(RasterSurface& target, DepthMemory& depth, int y0, int y1) {
  VELTRA_ASSERT(depth.stamps.size() == depth.front.size() &&
                depth.stamps.size() == static_cast<std::size_t>(target.width()) *
                                           static_cast<std::size_t>(target.height()));
  DepthBand band;
  band.colour = target.Band(y0, y1);
  // Copying the picture's target keeps its rows and stride, so one index finds a pixel, its stamp
  // and its front.
  band.stamps = band.colour;
  band.stamps.pixels = depth.stamps.data();
  band.front = depth.front.data();
  return band;
}

void ClearDepthBand(DepthBand& band) {
  const PixelTarget& t = band.colour;
  const auto first = static_cast<std::size_t>(t.y0) * static_cast<std::size_t>(t.stride);
  const auto last = static_cast<std::size_t>(t.y1) * static_cast<std::size_t>(t.stride);
  std::fill(band.stamps.pixels + first, band.stamps.pixels + last, 0u);
  std::fill(band.front + first, band.front + last, -std::numeric_limits<float>::infinity());
  // Stamps are raised before use, so the first is 1 and 0 stays the mark of an unstamped pixel.
  band.stamp = 0;
}

KeyPlane KeyPlaneOf(const std::int32_t x[3], const std::int32_t y[3], const double k[3]) {
  const double px[3] = {static_cast<double>(x[0]), static_cast<double>(x[1]),
                        static_cast<double>(x[2])};
  const double py[3] = {static_cast<double>(y[0]), static_cast<double>(y[1]),
                        static_cast<double>(y[2])};
  double k0 = 0, dx = 0, dy = 0;
  const bool planar = PlaneOf(px, py, k, k0, dx, dy);
  const Spread spread = SpreadOf(k, dx, dy, planar);
  return {static_cast<float>(k0), static_cast<float>(dx), static_cast<float>(dy),
          spread.lowest,          spread.highest,         spread.tolerance};
}

WideKeyPlane WideKeyPlaneOf(const SurfacePoint s[3], const double k[3]) {
  const double x[3] = {s[0].x, s[1].x, s[2].x};
  const double y[3] = {s[0].y, s[1].y, s[2].y};
  WideKeyPlane plane;
  plane.x0 = x[0];
  plane.y0 = y[0];
  const bool planar = PlaneOf(x, y, k, plane.k0, plane.dx, plane.dy);
  const Spread spread = SpreadOf(k, plane.dx, plane.dy, planar);
  plane.lowest = spread.lowest;
  plane.highest = spread.highest;
  plane.tolerance = spread.tolerance;
  return plane;
}

bool DiscBoxOf(const PointDisc& d, std::int32_t box[4]) {
  const float corners[4] = {d.x1, d.y1, d.x2, d.y2};
  for (int c = 0; c < 4; ++c) {
    if (!std::isfinite(corners[c])) return false;
    // Clamped before the cast, since converting a double beyond the 32-bit range is undefined.
    // When a later corner is not finite, box is left partly written.
    box[c] = static_cast<std::int32_t>(
        std::nearbyint(std::clamp(static_cast<double>(corners[c]), -kGuard, kGuard)));
  }
  return true;
}

void DrawDepthTriangle(DepthBand& band, const DepthTriangle& r, bool surfaces, float share) {
  const float tolerance = r.tolerance + share;
  if (r.x[0] == r.x[1] && r.x[0] == r.x[2] && r.y[0] == r.y[1] && r.y[0] == r.y[2]) {
    // Corners in one pixel: no fill, and the outline is that pixel.
    const std::int64_t x = r.x[0], y = r.y[0];
    if (x < band.colour.x0 || x >= band.colour.x1 || y < band.colour.y0 || y >= band.colour.y1)
      return;
    const float k = std::min(std::max(r.k0, r.lowest), r.highest);
    TakePixel(band, y * band.colour.stride + x, k, tolerance, r.outline);
    return;
  }
  const PixelPoint p[3] = {{r.x[0], r.y[0]}, {r.x[1], r.y[1]}, {r.x[2], r.y[2]}};
  const std::int32_t x0 = r.x[0], y0 = r.y[0];
  DrawDepthPolygon(band, p, 3, r.outline, surfaces ? &r.fill : nullptr, tolerance,
                   [&r, x0, y0](std::int64_t x, std::int64_t y) {
                     // Pixels of the rounded outline can lie off the exact triangle, where a steep
                     // plane would run past the corner keys, hence the clamp to their range.
                     const float k = r.k0 + r.dx * static_cast<float>(x - x0) +
                                     r.dy * static_cast<float>(y - y0);
                     return std::min(std::max(k, r.lowest), r.highest);
                   });
}

void DrawDepthDisc(DepthBand& band, const DepthDisc& d, float share, EllipseShapes& shapes) {
  const std::int64_t left = std::min(d.x1, d.x2), right = std::max(d.x1, d.x2);
  const std::int64_t top = std::min(d.y1, d.y2), bottom = std::max(d.y1, d.y2);
  if (bottom < band.colour.y0 || top >= band.colour.y1) return;
  // One stamp serves fill and outline, as both take the disc's colour.
  const std::uint32_t stamp = ++band.stamp;
  DrawEllipsePixels(band.stamps, d.x1, d.y1, d.x2, d.y2, stamp, stamp, &shapes);
  TakePixels(band, left, top, right, bottom, stamp, stamp, d.color, d.color, share,
             [&d](std::int64_t, std::int64_t) { return d.key; });
}

}  // namespace veltra
