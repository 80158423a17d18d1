/*
 * Draws a model with a depth test in the plainest way, as the picture that faster drawing is
 * compared with. ReferenceDepthTested first gathers the primitives to draw and the largest key
 * among them, then draws them in array order. Each shape is rasterised into a buffer of stamps
 * under fresh numbers, and the pixels bearing those numbers are then tested one by one against the
 * front, which holds the nearest key so far less its tolerance. A larger key is nearer. Gathering
 * has to finish before drawing starts, because under the parallel projection the tolerance depends
 * on the largest key of the frame.
 */
#include "depth_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "pipeline/geometry/projection.h"
#include "pipeline/raster/ellipse_shapes.h"
#include "pipeline/raster/raster_primitives.h"

namespace veltra::testing {
namespace {

// The part of a key allowed for rounding when two depths are compared.
constexpr double kKeyShare = 1.0 / 1024;

// The parallel projection uses z itself. The perspective uses one over the distance to the eye,
// which is linear across the picture and can therefore be held as a plane: with pov 1000, z = 0
// gives 0.001 and z = 500 gives 0.002. The negated test sends a distance that is no number to the
// nearest one too, along with points at or behind the eye.
float KeyOf(const ProjectionRule& rule, float z) {
  if (!rule.perspective) return z;
  double d = rule.pov - static_cast<double>(z);
  if (!(d >= rule.nearest)) d = rule.nearest;
  return static_cast<float>(1.0 / d);
}

// A fragment's key plane: k0 + dx (x - x0) + dy (y - y0) held to [lowest, highest], in
// single precision about a whole-pixel corner or in double precision about a real one.
struct Plane {
  bool wide = false;
  double x0 = 0, y0 = 0, k0 = 0, dx = 0, dy = 0;
  float lowest = 0, highest = 0, tolerance = 0;

  // Outline pixels may lie slightly outside the exact triangle, where the plane runs past the
  // corners' keys, so the result is held to their range. A k that is no number passes through both
  // min and max unchanged and is refused later by the depth test.
  float At(std::int64_t x, std::int64_t y) const {
    float k;
    if (wide) {
      k = static_cast<float>(k0 + dx * (static_cast<double>(x) - x0) +
                             dy * (static_cast<double>(y) - y0));
    } else {
      // The difference is taken in whole numbers before going to single precision, so large
      // coordinates lose nothing in the subtraction.
      const auto px = static_cast<std::int64_t>(x0), py = static_cast<std::int64_t>(y0);
      k = static_cast<float>(k0) + static_cast<float>(dx) * static_cast<float>(x - px) +
          static_cast<float>(dy) * static_cast<float>(y - py);
    }
    return std::min(std::max(k, lowest), highest);
  }
};

// The plane through three corners (of no area: along the longest side, or the largest key
// for a single point), the range of the keys and the key's spread over one pixel, never more
// than that range (all of it for no area).
Plane PlaneThrough(const double x[3], const double y[3], const double k[3]) {
  // For corners (0, 0), (4, 0), (0, 2) with keys 1, 3, 2 the determinant is 8, dx = (2 * 2 - 1 *
  // 0) / 8 = 0.5 and dy = (4 * 1 - 0 * 2) / 8 = 0.5. The tolerance is then min(0.5 + 0.5, 3 - 1) =
  // 1.
  Plane p;
  p.x0 = x[0];
  p.y0 = y[0];
  const double ax = x[1] - x[0], ay = y[1] - y[0], bx = x[2] - x[0], by = y[2] - y[0];
  const double ak = k[1] - k[0], bk = k[2] - k[0];
  const double det = ax * by - bx * ay;
  const bool planar = det != 0;
  if (planar) {
    const double inverse = 1.0 / det;
    p.k0 = k[0];
    p.dx = (ak * by - bk * ay) * inverse;
    p.dy = (ax * bk - bx * ak) * inverse;
  } else {
    // Without area the key runs along the longest side and the third corner's key is ignored: (0,
    // 0), (4, 0), (2, 0) with keys 0, 8, 5 give dx = 8 * 4 / 16 = 2, so 4 at the last corner. The
    // strict comparison lets the first of equal sides win and keeps a side of length zero out of
    // the division.
    double longest = 0;
    int from = 0;
    for (int a = 0; a < 3; ++a) {
      const int b = (a + 1) % 3;
      const double ux = x[b] - x[a], uy = y[b] - y[a];
      const double length2 = ux * ux + uy * uy;
      if (length2 > longest) {
        longest = length2;
        from = a;
        p.dx = (k[b] - k[a]) * ux / length2;
        p.dy = (k[b] - k[a]) * uy / length2;
      }
    }
    // No slope means a single point or a longest side with equal keys at its ends; the nearest key
    // then stands for the whole. Otherwise the key is carried from the side's start back to corner
    // 0, where the plane is anchored.
    if (p.dx == 0 && p.dy == 0)
      p.k0 = std::max({k[0], k[1], k[2]});
    else
      p.k0 = k[from] + p.dx * (x[0] - x[from]) + p.dy * (y[0] - y[from]);
  }
  const double lowest = std::min({k[0], k[1], k[2]});
  const double highest = std::max({k[0], k[1], k[2]});
  // Without area, corners with different keys can share a pixel, so the whole range counts as the
  // spread.
  const double perPixel = planar ? std::fabs(p.dx) + std::fabs(p.dy) : highest - lowest;
  p.lowest = static_cast<float>(lowest);
  p.highest = static_cast<float>(highest);
  p.tolerance = static_cast<float>(std::min(perPixel, highest - lowest));
  return p;
}

struct Triangle {
  PixelPoint p[8];
  int n = 0;
  Plane plane;
  std::uint32_t outline = 0, fill = 0;
};

// One key serves the whole disc. The box corners may come in either order; DrawDisc sorts them.
struct Disc {
  std::int32_t box[4];
  float key;
  std::uint32_t color;
};

// Triangle j as the frame draws it; false when it is not drawn.
bool TriangleOf(const ModelStore& store, const ViewState& view, const TriangleStyle& style,
                const ProjectionRule& rule, std::size_t j, Triangle& r) {
  const ModelTriangle& t = store.Triangles[j];
  if (!style.drawn(t)) return false;
  const std::int32_t v[3] = {t.vertex1, t.vertex2, t.vertex3};
  const SurfacePoint s[3] = {CornerOf(store, view, v[0]), CornerOf(store, view, v[1]),
                             CornerOf(store, view, v[2])};
  // May give a polygon with another number of corners than three, or none at all when there is
  // nothing to draw.
  r.n = ToPixelPolygon(s, 3, r.p);
  if (r.n == 0) return false;
  r.outline = ToPixel(style.outline(t, j));
  r.fill = ToPixel(style.fill(t, j));
  // Depth comes from the model's own z, not from the projected corners.
  const double k[3] = {KeyOf(rule, VertexAt(store, v[0]).z), KeyOf(rule, VertexAt(store, v[1]).z),
                       KeyOf(rule, VertexAt(store, v[2]).z)};
  if (r.n == 3) {
    const double x[3] = {static_cast<double>(static_cast<std::int32_t>(r.p[0].x)),
                         static_cast<double>(static_cast<std::int32_t>(r.p[1].x)),
                         static_cast<double>(static_cast<std::int32_t>(r.p[2].x))};
    const double y[3] = {static_cast<double>(static_cast<std::int32_t>(r.p[0].y)),
                         static_cast<double>(static_cast<std::int32_t>(r.p[1].y)),
                         static_cast<double>(static_cast<std::int32_t>(r.p[2].y))};
    // Replaces the whole plane, which also resets wide: the caller reuses r from one triangle to
    // the next.
    r.plane = PlaneThrough(x, y, k);
    // Kept in single precision, as a record of whole pixels holds it.
    r.plane.k0 = static_cast<float>(r.plane.k0);
    r.plane.dx = static_cast<float>(r.plane.dx);
    r.plane.dy = static_cast<float>(r.plane.dy);
  } else {
    // The polygon's corners are no longer the triangle's three, so the keys have no pixel corners
    // to belong to. The plane goes through the unrounded projected corners instead and stays in
    // double precision.
    const double x[3] = {s[0].x, s[1].x, s[2].x}, y[3] = {s[0].y, s[1].y, s[2].y};
    r.plane = PlaneThrough(x, y, k);
    r.plane.wide = true;
  }
  return true;
}

// False for a disc with a corner that is not finite; disc may then be half filled and must not be
// used.
bool DiscOfPoint(const ProjectionRule& rule, const ViewState& view, const ModelPoint& point,
                 Disc& disc) {
  const PointDisc d = DiscOf(view, point);
  const float corners[4] = {d.x1, d.y1, d.x2, d.y2};
  for (int c = 0; c < 4; ++c) {
    if (!std::isfinite(corners[c])) return false;
    // Clamped ahead of the rounding and the cast, because converting a double beyond the integer's
    // range is undefined.
    disc.box[c] = static_cast<std::int32_t>(
        std::nearbyint(std::clamp(static_cast<double>(corners[c]), -kGuard, kGuard)));
  }
  disc.key = KeyOf(rule, point.z);
  disc.color = ToPixel(d.color);
  return true;
}

// Infinite keys and those that are no number are passed over; one of them would otherwise spoil
// the tolerance of every primitive in a parallel frame.
float Largest(float most, float key) {
  return std::isfinite(key) ? std::max(most, std::fabs(key)) : most;
}

// The rounding share of a primitive with keys from lowest to highest: under the perspective a
// part of its own largest key, under the parallel projection the frame's, a part of the largest
// key drawn.
float ShareOf(const ProjectionRule& rule, float frameLargest, float lowest, float highest) {
  // With a largest key of 200 in a parallel frame each primitive gets 200 / 1024 = 0.1953125, even
  // one whose own keys are near zero.
  const double largest =
      rule.perspective ? std::max(std::fabs(lowest), std::fabs(highest)) : frameLargest;
  return static_cast<float>(kKeyShare * largest);
}

// The picture, its stamps and front, and the stamps given out.
struct Buffers {
  // The stamp target points into stampPixels, so that vector must not be resized once the pointer
  // is set.
  PixelTarget colour, stamps;
  std::vector<std::uint32_t> stampPixels;
  std::vector<float> front;
  // Raised before use, so 0 means a pixel not yet stamped. Fresh numbers for each primitive make
  // clearing the stamps between them unnecessary.
  std::uint32_t stamp = 0;
  std::vector<std::uint32_t>* paints = nullptr;  // the pixels each primitive took, counted
};

// The box is inclusive on all four sides and is cut to the picture here. It must be called right
// after the shape is stamped, before a later shape overwrites the numbers.
template <class KeyAt>
void TakePixels(Buffers& b, std::int64_t left, std::int64_t top, std::int64_t right,
                std::int64_t bottom, std::uint32_t fillStamp, std::uint32_t outlineStamp,
                std::uint32_t fill, std::uint32_t outline, float tolerance, KeyAt keyAt) {
  left = std::max<std::int64_t>(left, 0);
  right = std::min<std::int64_t>(right, b.colour.x1 - 1);
  top = std::max<std::int64_t>(top, 0);
  bottom = std::min<std::int64_t>(bottom, b.colour.y1 - 1);
  for (std::int64_t y = top; y <= bottom; ++y)
    for (std::int64_t x = left; x <= right; ++x) {
      const std::int64_t i = y * b.colour.stride + x;
      const std::uint32_t s = b.stampPixels[static_cast<std::size_t>(i)];
      if (s != fillStamp && s != outlineStamp) continue;
      const float k = keyAt(x, y);
      float& front = b.front[static_cast<std::size_t>(i)];
      // Written as a negation so that a key that is no number loses.
      if (!(k + tolerance >= front)) continue;
      b.colour.pixels[i] = s == outlineStamp ? outline : fill;
      // The front moves only nearer, and only up to k - tolerance. With front 5, tolerance 1 and k
      // 4.5 the pixel is painted, since 5.5 >= 5, and the front stays 5. Among nearly equal depths
      // the later primitive therefore wins.
      front = std::max(front, k - tolerance);
      if (b.paints != nullptr) ++(*b.paints)[static_cast<std::size_t>(i)];
    }
}

void DrawTriangle(Buffers& b, const Triangle& r, bool surfaces, float share) {
  // The key's spread across one pixel plus the rounding share.
  const float tolerance = r.plane.tolerance + share;
  if (r.n == 3 && r.p[0].x == r.p[1].x && r.p[0].x == r.p[2].x && r.p[0].y == r.p[1].y &&
      r.p[0].y == r.p[2].y) {
    // Corners in one pixel: no fill, and the outline is that pixel.
    const std::int64_t x = r.p[0].x, y = r.p[0].y;
    // This path skips TakePixels and its clipping, so the pixel has to be checked against the
    // picture here.
    if (x < 0 || x >= b.colour.x1 || y < 0 || y >= b.colour.y1) return;
    const auto k = std::min(std::max(static_cast<float>(r.plane.k0), r.plane.lowest), r.plane.highest);
    float& front = b.front[static_cast<std::size_t>(y * b.colour.stride + x)];
    if (!(k + tolerance >= front)) return;
    b.colour.pixels[y * b.colour.stride + x] = r.outline;
    front = std::max(front, k - tolerance);
    if (b.paints != nullptr) ++(*b.paints)[static_cast<std::size_t>(y * b.colour.stride + x)];
    return;
  }
  auto keyAt = [&r](std::int64_t x, std::int64_t y) { return r.plane.At(x, y); };
  std::int64_t left = r.p[0].x, right = r.p[0].x, top = r.p[0].y, bottom = r.p[0].y;
  for (int i = 1; i < r.n; ++i) {
    left = std::min(left, r.p[i].x);
    right = std::max(right, r.p[i].x);
    top = std::min(top, r.p[i].y);
    bottom = std::max(bottom, r.p[i].y);
  }
  // Two numbers let TakePixels tell outline from fill. When only lines are drawn no fill is
  // stamped, and the first number matches no pixel.
  const std::uint32_t fillStamp = ++b.stamp;
  const std::uint32_t outlineStamp = ++b.stamp;
  DrawPolygonPixels(b.stamps, r.p, r.n, outlineStamp, surfaces ? &fillStamp : nullptr);
  TakePixels(b, left, top, right, bottom, fillStamp, outlineStamp, r.fill, r.outline, tolerance,
             keyAt);
}

// Rim and inside share one stamp and one colour. The key is constant over the disc, so the
// tolerance is the rounding share alone.
void DrawDisc(Buffers& b, const Disc& d, float share, EllipseShapes& shapes) {
  const std::uint32_t stamp = ++b.stamp;
  DrawEllipsePixels(b.stamps, d.box[0], d.box[1], d.box[2], d.box[3], stamp, stamp, &shapes);
  TakePixels(b, std::min(d.box[0], d.box[2]), std::min(d.box[1], d.box[3]),
             std::max(d.box[0], d.box[2]), std::max(d.box[1], d.box[3]), stamp, stamp, d.color,
             d.color, share, [&d](std::int64_t, std::int64_t) { return d.key; });
}

}  // namespace

// Worked out in double precision and narrowed only at the end, as TriangleOf does for whole-pixel
// corners, so a test can compare planes bit for bit.
ReferencePlane ReferenceKeyPlane(const std::int32_t x[3], const std::int32_t y[3],
                                 const double k[3]) {
  const double px[3] = {static_cast<double>(x[0]), static_cast<double>(x[1]),
                        static_cast<double>(x[2])};
  const double py[3] = {static_cast<double>(y[0]), static_cast<double>(y[1]),
                        static_cast<double>(y[2])};
  const Plane p = PlaneThrough(px, py, k);
  return {static_cast<float>(p.k0), static_cast<float>(p.dx), static_cast<float>(p.dy),
          p.lowest, p.highest, p.tolerance};
}

// Draws over what target already holds, so the caller clears it first. Both paints and front may
// be null; paints is sized and zeroed here.
void ReferenceDepthTested(const ModelStore& store, const ViewState& view,
                          const TriangleStyle& style, RasterSurface& target,
                          std::vector<std::uint32_t>* paints, std::vector<float>* front) {
  const ProjectionRule rule = ProjectionRuleOf(store, view);
  Buffers b;
  b.colour = target.Band(0, target.height());
  // Copied for its size and stride, so one index serves both buffers; the pixel pointer is
  // replaced below.
  b.stamps = b.colour;
  const auto pixels =
      static_cast<std::size_t>(target.width()) * static_cast<std::size_t>(target.height());
  b.stampPixels.assign(pixels, 0);
  b.stamps.pixels = b.stampPixels.data();
  // Minus infinity lets the first finite key through at any pixel.
  b.front.assign(b.stampPixels.size(), -std::numeric_limits<float>::infinity());
  if (paints != nullptr) paints->assign(pixels, 0);
  b.paints = paints;
  float most = 0;
  if (view.DisplayType == 1) {
    std::vector<Disc> discs;
    Disc d;
    for (std::size_t i = 1; i < store.DrawPoints.size(); ++i)
      if (DiscOfPoint(rule, view, store.DrawPoints[i], d)) {
        discs.push_back(d);
        most = Largest(most, d.key);
      }
    EllipseShapes shapes;
    // A second pass, since most is final only after the last disc has been gathered.
    for (const Disc& disc : discs) DrawDisc(b, disc, ShareOf(rule, most, disc.key, disc.key), shapes);
  }
  // Type 2 draws outlines alone and type 3 fills as well; both test depth the same way.
  if (view.DisplayType == 2 || view.DisplayType == 3) {
    std::vector<Triangle> triangles;
    Triangle r;
    for (std::size_t j = 1; j < store.Triangles.size(); ++j)
      if (TriangleOf(store, view, style, rule, j, r)) {
        triangles.push_back(r);
        most = Largest(Largest(most, r.plane.lowest), r.plane.highest);
      }
    for (const Triangle& t : triangles)
      DrawTriangle(b, t, view.DisplayType == 3,
                   ShareOf(rule, most, t.plane.lowest, t.plane.highest));
  }
  if (front != nullptr) *front = b.front;
}

}  // namespace veltra::testing
