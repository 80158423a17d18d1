// Polygons as the surface draws them: corners rounded to whole pixels within the guard, the
// fill, then the closed outline.
#include <algorithm>
#include <cmath>

#include "model/check.h"
#include "pipeline/raster/raster_primitives.h"

namespace veltra {
namespace {

struct RealPoint {
  double x, y;
};

// One Sutherland-Hodgman step: keeps the side where inside(p) holds.
template <class Inside, class Cross>
int ClipStep(const RealPoint* in, int n, RealPoint* out, Inside inside, Cross cross) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const RealPoint& a = in[i];
    const RealPoint& b = in[(i + 1) % n];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out[m++] = a;
    if (ia != ib) out[m++] = cross(a, b);
  }
  return m;
}

// The four steps alternate between p and tmp, since a step must not overwrite vertices it still
// reads, and their even number leaves the result in p. A convex polygon gains at most one vertex
// per step, so p needs room for n + 4.
int ClipToGuard(RealPoint* p, int n) {
  RealPoint tmp[16];
  const double g = kGuard;
  auto atX = [](double x) {
    return [x](const RealPoint& a, const RealPoint& b) {
      // Called only for an edge whose ends lie on opposite sides, so b.x - a.x is not zero. From
      // (0, 0) to (8388608, 100) the edge meets x = 4194304 at y = 50.
      return RealPoint{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
  };
  auto atY = [](double y) {
    return [y](const RealPoint& a, const RealPoint& b) {
      return RealPoint{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
  };
  n = ClipStep(p, n, tmp, [g](const RealPoint& q) { return q.x >= -g; }, atX(-g));
  n = ClipStep(tmp, n, p, [g](const RealPoint& q) { return q.x <= g; }, atX(g));
  n = ClipStep(p, n, tmp, [g](const RealPoint& q) { return q.y >= -g; }, atY(-g));
  n = ClipStep(tmp, n, p, [g](const RealPoint& q) { return q.y <= g; }, atY(g));
  return n;
}

}  // namespace

void DrawPolygonPixels(const PixelTarget& t, const PixelPoint* v, int count,
                       std::uint32_t outline, const std::uint32_t* fill) {
  if (count < 1) return;
  if (fill != nullptr) FillConvex(t, v, count, *fill);
  // Drawn after the fill, which covers border pixels too, so the outline colour stays on top. A
  // single vertex closes on itself and sets one pixel.
  for (int i = 0; i < count; ++i) DrawSegment(t, v[i], v[(i + 1) % count], outline);
}

void DrawTriangle(const PixelTarget& t, const std::array<PixelPoint, 3>& v,
                  std::uint32_t outline, const std::uint32_t* fill) {
  DrawPolygonPixels(t, v.data(), 3, outline, fill);
}

int ToPixelPolygon(const SurfacePoint* in, int count, PixelPoint* out) {
  VELTRA_ASSERT(count >= 0 && count + 4 <= 16);  // the clipping's buffers
  bool inGuard = true;
  for (int i = 0; i < count; ++i) {
    // Tested before the guard because a NaN compares false with it and would pass as inside.
    if (!std::isfinite(in[i].x) || !std::isfinite(in[i].y)) return 0;
    if (std::fabs(in[i].x) > static_cast<float>(kGuard) ||
        std::fabs(in[i].y) > static_cast<float>(kGuard))
      inGuard = false;
  }
  if (inGuard) {
    for (int i = 0; i < count; ++i) out[i] = {RoundToPixel(in[i].x), RoundToPixel(in[i].y)};
    return count;
  }
  RealPoint p[16];
  for (int i = 0; i < count; ++i) p[i] = {in[i].x, in[i].y};
  const int n = ClipToGuard(p, count);
  // Interpolation may overshoot the guard by a rounding error, so each coordinate is clamped
  // before it is rounded. No vertices remain when the polygon misses the guard square.
  for (int i = 0; i < n; ++i)
    out[i] = {static_cast<std::int64_t>(std::nearbyint(std::clamp(p[i].x, -kGuard, kGuard))),
              static_cast<std::int64_t>(std::nearbyint(std::clamp(p[i].y, -kGuard, kGuard)))};
  return n;
}

}  // namespace veltra
