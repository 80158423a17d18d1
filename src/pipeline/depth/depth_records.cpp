#include "pipeline/depth/depth_records.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "pipeline/depth/depth_pixels.h"

namespace veltra {

bool DepthTriangleOf(const Corners& corners, const TriangleStyle& style, std::size_t j,
                     DepthTriangle& r) {
  const ModelTriangle& t = corners.store.Triangles[j];
  if (!style.drawn(t)) return false;
  const std::int32_t v[3] = {t.vertex1, t.vertex2, t.vertex3};
  const SurfacePoint s[3] = {corners.At(v[0]), corners.At(v[1]), corners.At(v[2])};
  PixelPoint p[8];
  const int n = ToPixelPolygon(s, 3, p);
  if (n == 0) return false;
  r.outline = ToPixel(style.outline(t, j));
  r.fill = ToPixel(style.fill(t, j));
  const double k[3] = {corners.Key(v[0]), corners.Key(v[1]), corners.Key(v[2])};
  if (n != 3) {
    // Worked out again where it is drawn; its range still counts for the frame.
    r.x[0] = kWideTriangle;
    r.y[0] = static_cast<std::int32_t>(j);
    r.lowest = static_cast<float>(std::min({k[0], k[1], k[2]}));
    r.highest = static_cast<float>(std::max({k[0], k[1], k[2]}));
    return true;
  }
  for (int c = 0; c < 3; ++c) {
    r.x[c] = static_cast<std::int32_t>(p[c].x);
    r.y[c] = static_cast<std::int32_t>(p[c].y);
  }
  const KeyPlane plane = KeyPlaneOf(r.x, r.y, k);
  r.k0 = plane.k0;
  r.dx = plane.dx;
  r.dy = plane.dy;
  r.lowest = plane.lowest;
  r.highest = plane.highest;
  r.tolerance = plane.tolerance;
  return true;
}

bool DepthDiscOf(const ProjectionRule& rule, const ViewState& view, const ModelPoint& point,
                 DepthDisc& disc) {
  const PointDisc d = DiscOf(view, point);
  std::int32_t box[4];
  if (!DiscBoxOf(d, box)) return false;
  disc = {box[0], box[1], box[2], box[3], KeyOf(rule, point.z), ToPixel(d.color), 1};
  return true;
}

namespace {

// Whether two records are the same disc, to the bit (a key of -0 beside 0 counts as another).
bool SameDisc(const DepthDisc& a, const DepthDisc& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.color == b.color &&
         std::bit_cast<std::uint32_t>(a.key) == std::bit_cast<std::uint32_t>(b.key);
}

}  // namespace

float LargestTriangleKey(const Corners& corners, const TriangleStyle& style, std::size_t begin,
                         std::size_t end) {
  const std::vector<ModelTriangle>& triangles = corners.store.Triangles;
  float most = 0;
  DepthTriangle r;
  for (std::size_t j = begin; j < end; ++j) {
    if (j + 12 < end) {
      // The points of a sorted model lie anywhere: ask for them a few triangles ahead.
      const ModelTriangle& ahead = triangles[j + 12];
      for (std::int32_t v : {ahead.vertex1, ahead.vertex2, ahead.vertex3})
        if (IsModelPoint(corners.store, v))
          __builtin_prefetch(corners.store.Points.data() + v, 0, 0);
    }
    if (!DepthTriangleOf(corners, style, j, r)) continue;
    most = LargestFinite(LargestFinite(most, r.lowest), r.highest);
  }
  return most;
}

float PrepareDiscs(const ModelStore& store, const ViewState& view, std::size_t begin,
                   std::size_t end, std::vector<DepthDisc>& out) {
  const ProjectionRule rule = ProjectionRuleOf(store, view);
  out.clear();
  float most = 0;
  DepthDisc disc;
  for (std::size_t i = begin; i < end; ++i) {
    if (!DepthDiscOf(rule, view, store.DrawPoints[i], disc)) continue;
    // A model read from STL has six points a place, side by side after the depth sort.
    if (!out.empty() && SameDisc(out.back(), disc)) {
      ++out.back().copies;
      continue;
    }
    out.push_back(disc);
    most = LargestFinite(most, disc.key);
  }
  return most;
}

}  // namespace veltra
