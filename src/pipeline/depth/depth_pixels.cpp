#include "pipeline/depth/depth_pixels.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "model/check.h"
#include "pipeline/raster/raster_ellipses.h"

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
  if (dx == 0 && dy == 0)
    k0 = std::max({k[0], k[1], k[2]});
  else
    k0 = k[from] + dx * (x[0] - x[from]) + dy * (y[0] - y[from]);
  return false;
}

// 1 / d for the small determinants of the usual triangle of a large model, as the division
// gives it.
constexpr std::int64_t kTabledDeterminant = 64;
struct Reciprocals {
  double of[2 * kTabledDeterminant + 1];
  Reciprocals() {
    for (std::int64_t d = -kTabledDeterminant; d <= kTabledDeterminant; ++d)
      of[d + kTabledDeterminant] = d == 0 ? 0 : 1.0 / static_cast<double>(d);
  }
};
const Reciprocals kReciprocals;

// x / d as the division gives it: a power of two's reciprocal is exact, so is the product.
inline double DividedBy(double x, std::int64_t d) {
  if ((d & (d - 1)) == 0) return x * (1.0 / static_cast<double>(d));
  return x / static_cast<double>(d);
}

// PlaneOf and SpreadOf for whole-pixel corners on one line (AlongLongestSide's steps of the
// side it ends with: the first of the longest).
KeyPlane PixelLinePlaneOf(const std::int32_t x[3], const std::int32_t y[3], const double k[3]) {
  std::int64_t longest = 0, ux = 0, uy = 0;
  int from = 0;
  for (int a = 0; a < 3; ++a) {
    const int b = (a + 1) % 3;
    const std::int64_t sx = std::int64_t{x[b]} - x[a], sy = std::int64_t{y[b]} - y[a];
    if (sx * sx + sy * sy > longest) {
      longest = sx * sx + sy * sy;
      from = a;
      ux = sx;
      uy = sy;
    }
  }
  double dx = 0, dy = 0, k0 = 0;
  if (longest > 0) {
    const double dk = k[(from + 1) % 3] - k[from];
    dx = DividedBy(dk * static_cast<double>(ux), longest);
    dy = DividedBy(dk * static_cast<double>(uy), longest);
  }
  if (dx == 0 && dy == 0)
    k0 = std::max({k[0], k[1], k[2]});
  else
    k0 = k[from] + dx * static_cast<double>(std::int64_t{x[0]} - x[from]) +
         dy * static_cast<double>(std::int64_t{y[0]} - y[from]);
  const Spread spread = SpreadOf(k, dx, dy, false);
  return {static_cast<float>(k0), static_cast<float>(dx), static_cast<float>(dy),
          spread.lowest,          spread.highest,         spread.tolerance};
}

// PlaneOf and SpreadOf for whole-pixel corners: their differences and the determinant are
// whole numbers, exact in double precision, so the division is a table's look-up.
inline KeyPlane PixelPlaneOf(const std::int32_t x[3], const std::int32_t y[3], const double k[3]) {
  const std::int64_t ax = std::int64_t{x[1]} - x[0], ay = std::int64_t{y[1]} - y[0];
  const std::int64_t bx = std::int64_t{x[2]} - x[0], by = std::int64_t{y[2]} - y[0];
  const std::int64_t det = ax * by - bx * ay;
  if (det == 0) return PixelLinePlaneOf(x, y, k);
  const double inverse = det >= -kTabledDeterminant && det <= kTabledDeterminant
                             ? kReciprocals.of[det + kTabledDeterminant]
                             : 1.0 / static_cast<double>(det);
  const double ak = k[1] - k[0], bk = k[2] - k[0];
  const double dx = (ak * static_cast<double>(by) - bk * static_cast<double>(ay)) * inverse;
  const double dy = (static_cast<double>(ax) * bk - static_cast<double>(bx) * ak) * inverse;
  const Spread spread = SpreadOf(k, dx, dy, true);
  return {static_cast<float>(k[0]), static_cast<float>(dx), static_cast<float>(dy),
          spread.lowest,            spread.highest,         spread.tolerance};
}

}  // namespace

DepthBand DepthBandOf(RasterSurface& target, DepthMemory& depth, int y0, int y1) {
  VELTRA_ASSERT(depth.front.size() == static_cast<std::size_t>(target.width()) *
                                          static_cast<std::size_t>(target.height()));
  DepthBand band;
  band.colour = target.Band(y0, y1);
  band.front = depth.front.data();
  band.counter = depth.counter;
  return band;
}

void ClearDepthBand(DepthBand& band, std::uint32_t back) {
  const PixelTarget& t = band.colour;
  const auto first = static_cast<std::size_t>(t.y0) * static_cast<std::size_t>(t.stride);
  const auto last = static_cast<std::size_t>(t.y1) * static_cast<std::size_t>(t.stride);
  std::fill(t.pixels + first, t.pixels + last, back);
  std::fill(band.front + first, band.front + last, -std::numeric_limits<float>::infinity());
}

void BeginDepthFloors(DepthBand& band, std::vector<float>& floors) {
  const PixelTarget& t = band.colour;
  band.floorsPerRow = (t.stride + kFloorRun - 1) >> kFloorShift;
  const auto perRow = static_cast<std::size_t>(band.floorsPerRow);
  VELTRA_ASSERT(floors.size() >= perRow * static_cast<std::size_t>(t.y1));
  band.floors = floors.data();
  std::fill(floors.begin() + static_cast<std::ptrdiff_t>(perRow * static_cast<std::size_t>(t.y0)),
            floors.begin() + static_cast<std::ptrdiff_t>(perRow * static_cast<std::size_t>(t.y1)),
            -std::numeric_limits<float>::infinity());
}

KeyPlane KeyPlaneOf(const std::int32_t x[3], const std::int32_t y[3], const double k[3]) {
  return PixelPlaneOf(x, y, k);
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
    box[c] = static_cast<std::int32_t>(
        std::nearbyint(std::clamp(static_cast<double>(corners[c]), -kGuard, kGuard)));
  }
  return true;
}

namespace {

// A triangle whose corners lie in one pixel: no fill, and the outline is that pixel.
bool DrawnAsOnePixel(const DepthBand& band, const std::int32_t (&x)[3], const std::int32_t (&y)[3],
                     float k0, float lowest, float highest, float tolerance,
                     std::uint32_t outline) {
  if (!(x[0] == x[1] && x[0] == x[2] && y[0] == y[1] && y[0] == y[2])) return false;
  const std::int64_t px = x[0], py = y[0];
  const PixelTarget& t = band.colour;
  if (px < t.x0 || px >= t.x1 || py < t.y0 || py >= t.y1) return true;
  TakePixel(band, py * t.stride + px, std::min(std::max(k0, lowest), highest), tolerance, outline);
  return true;
}

// The key of a triangle of whole pixels at (x, y), from its plane about its first corner.
struct PlaneKey {
  float k0, dx, dy, lowest, highest;
  std::int32_t x0, y0;
  float operator()(std::int64_t x, std::int64_t y) const {
    const float k = k0 + dx * static_cast<float>(x - x0) + dy * static_cast<float>(y - y0);
    return std::min(std::max(k, lowest), highest);
  }
};

// The pixels of mask (bit dx + 4 dy of the box at left, top) that lie in the band.
void TakeMask(const DepthBand& band, std::uint32_t mask, std::int64_t left, std::int64_t top,
              const PlaneKey& key, float tolerance, std::uint32_t pixel) {
  const PixelTarget& t = band.colour;
  for (; mask != 0; mask &= mask - 1) {
    const int b = std::countr_zero(mask);
    const std::int64_t x = left + (b & 3), y = top + (b >> 2);
    if (x >= t.x0 && x < t.x1 && y >= t.y0 && y < t.y1)
      TakePixel(band, y * t.stride + x, key(x, y), tolerance, pixel);
  }
}

}  // namespace

void DrawDepthTriangle(const DepthBand& band, const DepthTriangle& r, bool surfaces,
                       DepthShare share) {
  const float tolerance = r.tolerance + share.Of(r.lowest, r.highest);
  if (DrawnAsOnePixel(band, r.x, r.y, r.k0, r.lowest, r.highest, tolerance, r.outline)) return;
  const PixelPoint p[3] = {{r.x[0], r.y[0]}, {r.x[1], r.y[1]}, {r.x[2], r.y[2]}};
  const PlaneKey key{r.k0, r.dx, r.dy, r.lowest, r.highest, r.x[0], r.y[0]};
  DrawDepthPolygon(band, p, 3, r.outline, surfaces ? &r.fill : nullptr, tolerance, key);
}

void DrawListedTriangle(const DepthBand& band, const SmallTriangleMasks* small,
                        const PixelTriangle& r, const CornerKeys& keys, bool surfaces,
                        DepthShare share) {
  const auto [top, bottom] = std::minmax({r.y[0], r.y[1], r.y[2]});
  const double k[3] = {keys.k[0], keys.k[1], keys.k[2]};
  const KeyPlane plane = PixelPlaneOf(r.x, r.y, k);
  const float tolerance = plane.tolerance + share.Of(plane.lowest, plane.highest);
  if (DrawnAsOnePixel(band, r.x, r.y, plane.k0, plane.lowest, plane.highest, tolerance, r.outline))
    return;
  const PlaneKey key{plane.k0, plane.dx, plane.dy, plane.lowest, plane.highest, r.x[0], r.y[0]};
  const auto [left, right] = std::minmax({r.x[0], r.x[1], r.x[2]});
  if (right - left < kSmallBox && bottom - top < kSmallBox) {
    const std::int32_t dx[3] = {r.x[0] - left, r.x[1] - left, r.x[2] - left};
    const std::int32_t dy[3] = {r.y[0] - top, r.y[1] - top, r.y[2] - top};
    const SmallTriangleMasks& m = small[SmallTriangleIndex(dx, dy)];
    if (surfaces) TakeMask(band, m.fill, left, top, key, tolerance, r.fill);
    TakeMask(band, m.outline, left, top, key, tolerance, r.outline);
    return;
  }
  const PixelPoint p[3] = {{r.x[0], r.y[0]}, {r.x[1], r.y[1]}, {r.x[2], r.y[2]}};
  DrawDepthPolygon(band, p, 3, r.outline, surfaces ? &r.fill : nullptr, tolerance, key);
}

namespace {

using Lanes = std::int32_t __attribute__((vector_size(16)));
using FloatLanes = float __attribute__((vector_size(16)));
using CountLanes = std::uint32_t __attribute__((vector_size(16)));

// The rows of a disc, whose key is the same in every pixel, tested four pixels at a time: a
// pixel is taken where reach (key + tolerance) >= its front, which then becomes
// std::max(front, push) (push = key - tolerance), exactly as TakePixel has it. Where the band
// has floors, a run of pixels whose floor lies above reach is passed by: none of its pixels
// would be taken.
struct DiscDepthSink {
  const DepthBand& band;
  float reach, push;
  std::uint32_t pixel, copies;

  void Span(std::int64_t y, std::int64_t x0, std::int64_t x1) const {
    if (band.floors == nullptr) {
      Take(y, x0, x1);
      return;
    }
    float* floor = band.floors + y * band.floorsPerRow;
    for (std::int64_t s = x0 >> kFloorShift; s <= x1 >> kFloorShift; ++s) {
      const std::int64_t first = s << kFloorShift, last = first + kFloorRun - 1;
      if (!(reach >= floor[s])) continue;
      const std::int64_t a = std::max(x0, first), b = std::min(x1, last);
      Take(y, a, b);
      if (a == first && b == last) floor[s] = Lowest(band.front + y * band.colour.stride + a);
    }
  }

 private:
  static float Lowest(const float* front) {
    float lowest = front[0];
    for (std::int64_t i = 1; i < kFloorRun; ++i) lowest = std::min(lowest, front[i]);
    return lowest;
  }

  void Take(std::int64_t y, std::int64_t x0, std::int64_t x1) const {
    const std::int64_t at = y * band.colour.stride + x0;
    float* front = band.front + at;
    std::uint32_t* out = band.colour.pixels + at;
    std::uint32_t* counts = band.counter != nullptr
                                ? band.counter->RunAt(static_cast<std::size_t>(at))
                                : nullptr;
    const std::int64_t n = x1 - x0 + 1;
    std::int64_t i = 0;
    const FloatLanes reach4 = FloatLanes{} + reach, push4 = FloatLanes{} + push;
    const Lanes pixel4 = Lanes{} + static_cast<std::int32_t>(pixel);
    const CountLanes copies4 = CountLanes{} + copies;
    for (; i + 4 <= n; i += 4) {
      FloatLanes f;
      Lanes p;
      std::memcpy(&f, front + i, sizeof f);
      std::memcpy(&p, out + i, sizeof p);
      const Lanes take = reach4 >= f;
      const Lanes up = take & (f < push4);
      const Lanes nf = (std::bit_cast<Lanes>(push4) & up) | (std::bit_cast<Lanes>(f) & ~up);
      const Lanes np = (pixel4 & take) | (p & ~take);
      std::memcpy(front + i, &nf, sizeof nf);
      std::memcpy(out + i, &np, sizeof np);
      if (counts != nullptr) {
        CountLanes c;
        std::memcpy(&c, counts + i, sizeof c);
        c += copies4 & std::bit_cast<CountLanes>(take);
        std::memcpy(counts + i, &c, sizeof c);
      }
    }
    for (; i < n; ++i) {
      if (!(reach >= front[i])) continue;
      out[i] = pixel;
      front[i] = std::max(front[i], push);
      if (counts != nullptr) counts[i] += copies;
    }
  }
};

// The rows of a disc counted, its copies in each pixel, untested: as differences along the
// row, its first pixel up by the copies and the one after its last down (SumDiscCounts adds
// them up). The counts are whole numbers modulo 2^32 either way, so the sums are exact.
struct DiscCountSink {
  std::uint32_t* counts;
  std::int64_t stride;
  std::uint32_t copies;

  void Span(std::int64_t y, std::int64_t x0, std::int64_t x1) const {
    std::uint32_t* row = counts + y * stride;
    row[x0] += copies;
    if (x1 + 1 < stride) row[x1 + 1] -= copies;
  }
};

}  // namespace

void DrawDepthDisc(const DepthBand& band, const DepthDisc& d, DepthShare share,
                   EllipseShapes& shapes) {
  // A disc offers each of its pixels once (one span a row), so its copies count without the
  // counter's stamps.
  const float tolerance = share.Of(d.key, d.key);
  const DiscDepthSink sink{band, d.key + tolerance, d.key - tolerance, d.color, d.copies};
  CoverDisc(band.colour, d.x1, d.y1, d.x2, d.y2, &shapes, sink);
}

void CountDisc(const DepthBand& band, const DepthDisc& d, EllipseShapes& shapes) {
  VELTRA_ASSERT(band.counter != nullptr);
  const DiscCountSink sink{band.counter->RunAt(0), band.colour.stride, d.copies};
  CoverDisc(band.colour, d.x1, d.y1, d.x2, d.y2, &shapes, sink);
}

void SumDiscCounts(const DepthBand& band) {
  VELTRA_ASSERT(band.counter != nullptr);
  const PixelTarget& t = band.colour;
  for (std::int64_t y = t.y0; y < t.y1; ++y) {
    std::uint32_t* row = band.counter->RunAt(static_cast<std::size_t>(y * t.stride));
    std::uint32_t sum = 0;
    for (std::int64_t x = 0; x < t.stride; ++x) row[x] = sum += row[x];
  }
}

}  // namespace veltra
