#include "pipeline/depth_raster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "model/check.h"
#include "pipeline/banded_drawing.h"
#include "pipeline/depth_pixels.h"
#include "pipeline/frame_memory.h"
#include "pipeline/projection.h"
#include "pipeline/shading.h"
#include "pipeline/worker_pool.h"

namespace veltra {
namespace {

constexpr std::size_t kGrain = 16384;
// The frame-wide part of the tolerance, as a share of the largest key: far above the rounding
// of 4-byte reals, far below any gap between surfaces that a picture shows.
constexpr double kKeyShare = 1.0 / 1024;

float KeyOf(const ProjectionRule& rule, float z) {
  if (!rule.perspective) return z;
  double d = rule.pov - static_cast<double>(z);
  if (!(d >= rule.nearest)) d = rule.nearest;
  return static_cast<float>(1.0 / d);
}

void RaiseTo(std::atomic<float>& largest, float value) {
  float seen = largest.load();
  while (value > seen && !largest.compare_exchange_weak(seen, value)) {
  }
}

// memory.depth.keys := the key of every point, and the frame-wide tolerance from the largest.
void PrepareKeys(const ModelStore& store, const ViewState& view, FrameMemory& memory, bool fresh) {
  DepthMemory& depth = memory.depth;
  const ProjectionRule rule = ProjectionRuleOf(store, view);
  const std::size_t n = store.Points.size();
  const bool packed = fresh && memory.coords.xyz.size() == std::max<std::size_t>(n, 1);
  depth.keys.resize(std::max<std::size_t>(n, 1));
  depth.keys[0] = KeyOf(rule, 0);
  std::atomic<float> largest{std::fabs(depth.keys[0])};
  ForEachPiece(1, n, 65536, [&](std::size_t begin, std::size_t end) {
    float most = 0;
    for (std::size_t i = begin; i < end; ++i) {
      const float k = KeyOf(rule, packed ? memory.coords.xyz[i].z : store.Points[i].z);
      depth.keys[i] = k;
      if (std::isfinite(k)) most = std::max(most, std::fabs(k));
    }
    RaiseTo(largest, most);
  });
  depth.tolerance = static_cast<float>(kKeyShare * largest.load());
}

// Where a triangle's corners are: the frame's packed screen positions and the keys.
struct Corners {
  const ViewState& view;
  const FrameCoords& coords;
  const DepthMemory& depth;

  SurfacePoint At(std::int32_t v) const {
    const SurfacePoint s = coords.screen[coords.Slot(v)];
    return {static_cast<float>(static_cast<double>(view.GraphicCentreX) + s.x),
            static_cast<float>(static_cast<double>(view.GraphicCentreY) + s.y)};
  }
  float Key(std::int32_t v) const { return depth.keys[coords.Slot(v)]; }
};

bool DepthTriangleOf(const Corners& corners, const TriangleStyle& style, const ModelTriangle& t,
                     std::size_t j, DepthTriangle& r) {
  if (!style.drawn(t)) return false;
  const std::int32_t v[3] = {t.vertex1, t.vertex2, t.vertex3};
  const SurfacePoint s[3] = {corners.At(v[0]), corners.At(v[1]), corners.At(v[2])};
  PixelPoint p[8];
  const int n = ToPixelPolygon(s, 3, p);
  if (n == 0) return false;
  r.outline = ToPixel(style.outline(t, j));
  r.fill = ToPixel(style.fill(t, j));
  if (n != 3) {
    r.x[0] = kWideTriangle;
    r.y[0] = static_cast<std::int32_t>(j);
    return true;
  }
  const double k[3] = {corners.Key(v[0]), corners.Key(v[1]), corners.Key(v[2])};
  for (int c = 0; c < 3; ++c) {
    r.x[c] = static_cast<std::int32_t>(p[c].x);
    r.y[c] = static_cast<std::int32_t>(p[c].y);
  }
  const KeyPlane plane = KeyPlaneOf(r.x, r.y, k, corners.depth.tolerance);
  r.k0 = plane.k0;
  r.dx = plane.dx;
  r.dy = plane.dy;
  r.lowest = plane.lowest;
  r.highest = plane.highest;
  r.tolerance = plane.tolerance;
  return true;
}

void PrepareTriangles(const ModelStore& store, const Corners& corners, const TriangleStyle& style,
                      std::size_t begin, std::size_t end, std::vector<DepthTriangle>& out) {
  out.clear();
  DepthTriangle r;
  for (std::size_t j = begin; j < end; ++j) {
    if (j + 12 < end) {
      const ModelTriangle& ahead = store.Triangles[j + 12];
      for (std::int32_t v : {ahead.vertex1, ahead.vertex2, ahead.vertex3}) {
        __builtin_prefetch(corners.coords.screen.data() + corners.coords.Slot(v), 0, 0);
        __builtin_prefetch(corners.depth.keys.data() + corners.coords.Slot(v), 0, 0);
      }
    }
    if (DepthTriangleOf(corners, style, store.Triangles[j], j, r)) out.push_back(r);
  }
}

bool DepthDiscOf(const ProjectionRule& rule, const ViewState& view, const ModelPoint& point,
                 DepthDisc& disc) {
  const PointDisc d = DiscOf(view, point);
  std::int32_t box[4];
  if (!DiscBoxOf(d, box)) return false;
  disc = {box[0], box[1], box[2], box[3], KeyOf(rule, point.z), ToPixel(d.color)};
  return true;
}

void PrepareDiscs(const ModelStore& store, const ViewState& view, std::size_t begin,
                  std::size_t end, std::vector<DepthDisc>& out) {
  const ProjectionRule rule = ProjectionRuleOf(store, view);
  out.clear();
  DepthDisc disc;
  for (std::size_t i = begin; i < end; ++i)
    if (DepthDiscOf(rule, view, store.DrawPoints[i], disc)) out.push_back(disc);
}

// A triangle the guard clipped, worked out again from its record, with its key plane in
// double precision about its first corner.
void DrawWideTriangle(DepthBand& band, const ModelStore& store, const ViewState& view,
                      const DepthMemory& depth, const DepthTriangle& r, bool surfaces) {
  VELTRA_ASSERT(r.y[0] >= 1 && static_cast<std::size_t>(r.y[0]) < store.Triangles.size());
  const ModelTriangle& t = store.Triangles[static_cast<std::size_t>(r.y[0])];
  const std::int32_t v[3] = {t.vertex1, t.vertex2, t.vertex3};
  SurfacePoint s[3];
  double k[3];
  for (int c = 0; c < 3; ++c) {
    s[c] = CornerOf(store, view, v[c]);
    k[c] = IsModelPoint(store, v[c]) ? depth.keys[static_cast<std::size_t>(v[c])] : depth.keys[0];
  }
  PixelPoint p[8];
  const int n = ToPixelPolygon(s, 3, p);
  const WideKeyPlane plane = WideKeyPlaneOf(s, k, depth.tolerance);
  DrawDepthPolygon(band, p, n, r.outline, surfaces ? &r.fill : nullptr, plane.tolerance,
                   [&](std::int64_t x, std::int64_t y) { return plane.At(x, y); });
}

void DrawTriangleBand(DepthBand& band, const ModelStore& store, const ViewState& view,
                      const DepthMemory& depth, std::size_t chunks) {
  const bool surfaces = view.DisplayType == 3;
  for (std::size_t c = 0; c < chunks; ++c)
    for (const DepthTriangle& r : depth.triangleLists[c]) {
      if (r.x[0] == kWideTriangle)
        DrawWideTriangle(band, store, view, depth, r, surfaces);
      else
        DrawDepthTriangle(band, r, surfaces);
    }
}

void DrawDiscBand(DepthBand& band, const DepthMemory& depth, std::size_t chunks,
                  EllipseShapes& shapes) {
  for (std::size_t c = 0; c < chunks; ++c)
    for (const DepthDisc& d : depth.discLists[c]) DrawDepthDisc(band, d, depth.tolerance, shapes);
}

std::size_t BandCount(const RasterSurface& surface, std::size_t items) {
  // Below this a frame is drawn faster than the helper threads wake up.
  if (items < 20000 || surface.height() < 32) return 1;
  return std::min<std::size_t>(FrameWorkers(), static_cast<std::size_t>(surface.height()) / 16);
}

// Cuts [first, last) into pieces for the preparation and runs prepare over them.
template <class Record, class Prepare>
std::size_t PrepareAll(std::vector<std::vector<Record>>& lists, std::size_t first, std::size_t last,
                       Prepare prepare) {
  const std::size_t count = last > first ? last - first : 0;
  const std::size_t pieces = std::min(FrameWorkers(), std::max<std::size_t>(1, count / kGrain));
  if (lists.size() < pieces) lists.resize(pieces);
  RunTasks(pieces, [&](std::size_t k) {
    prepare(first + count * k / pieces, first + count * (k + 1) / pieces, lists[k]);
  });
  return pieces;
}

// Each band clears its own rows of the stamps and the front, then draws.
template <class DrawBand>
void DrawBands(RasterSurface& target, DepthMemory& depth, std::size_t bands, DrawBand draw) {
  const auto pixels =
      static_cast<std::size_t>(target.width()) * static_cast<std::size_t>(target.height());
  depth.stamps.resize(pixels);
  depth.front.resize(pixels);
  const int h = target.height();
  RunTasks(bands, [&](std::size_t b) {
    const int y0 = static_cast<int>(static_cast<std::size_t>(h) * b / bands);
    const int y1 = static_cast<int>(static_cast<std::size_t>(h) * (b + 1) / bands);
    DepthBand band = DepthBandOf(target, depth, y0, y1);
    ClearDepthBand(band);
    draw(band, b);
  });
}

// Rows 0..h of the picture as one band, its stamps and front cleared.
DepthBand WholePicture(RasterSurface& target, DepthMemory& depth) {
  const auto pixels =
      static_cast<std::size_t>(target.width()) * static_cast<std::size_t>(target.height());
  depth.stamps.resize(pixels);
  depth.front.resize(pixels);
  return DepthBandOf(target, depth, 0, target.height());
}

}  // namespace

void BeginDepthTested(const ModelStore& store, const ViewState& view, RasterSurface& target,
                      FrameMemory& memory) {
  if (view.DisplayType == 2 || view.DisplayType == 3) PackScreenCoords(store, memory.coords);
  PrepareKeys(store, view, memory, false);
  DepthBand band = WholePicture(target, memory.depth);
  ClearDepthBand(band);
  if (memory.depth.shapes.empty()) memory.depth.shapes.resize(1);
}

bool DrawOneDepthTested(const ModelStore& store, const ViewState& view, RasterSurface& target,
                        FrameMemory& memory, std::size_t index, std::uint32_t& stamp) {
  DepthMemory& depth = memory.depth;
  DepthBand band = WholePicture(target, depth);
  band.stamp = stamp;
  bool drawn = false;
  if (view.DisplayType == 1 && index < store.DrawPoints.size()) {
    DepthDisc disc;
    if (DepthDiscOf(ProjectionRuleOf(store, view), view, store.DrawPoints[index], disc))
      DrawDepthDisc(band, disc, depth.tolerance, depth.shapes.at(0));
    drawn = true;
  } else if ((view.DisplayType == 2 || view.DisplayType == 3) && index < store.Triangles.size()) {
    const Corners corners{view, memory.coords, depth};
    const TriangleStyle style = FrameStyleOf(store, view, memory);
    DepthTriangle r;
    drawn = style.drawn(store.Triangles[index]);
    if (DepthTriangleOf(corners, style, store.Triangles[index], index, r)) {
      if (r.x[0] == kWideTriangle)
        DrawWideTriangle(band, store, view, depth, r, view.DisplayType == 3);
      else
        DrawDepthTriangle(band, r, view.DisplayType == 3);
    }
  }
  stamp = band.stamp;
  return drawn;
}

void DrawDepthTested(const ModelStore& store, const ViewState& view, RasterSurface& target,
                     FrameMemory& memory, bool fresh) {
  VELTRA_ASSERT(store.DrawPoints.size() == store.Points.size());
  DepthMemory& depth = memory.depth;
  PrepareKeys(store, view, memory, fresh);
  if (view.DisplayType == 1) {
    const std::size_t n = store.DrawPoints.size();
    const std::size_t chunks =
        PrepareAll(depth.discLists, 1, std::max<std::size_t>(n, 1),
                   [&](std::size_t b, std::size_t e, std::vector<DepthDisc>& out) {
                     PrepareDiscs(store, view, b, e, out);
                   });
    const std::size_t bands = BandCount(target, n);
    if (depth.shapes.size() < bands) depth.shapes.resize(bands);
    DrawBands(target, depth, bands, [&](DepthBand& band, std::size_t b) {
      DrawDiscBand(band, depth, chunks, depth.shapes[b]);
    });
  } else if (view.DisplayType == 2 || view.DisplayType == 3) {
    VELTRA_ASSERT(memory.coords.screen.size() == std::max<std::size_t>(store.Points.size(), 1));
    const std::size_t m = store.Triangles.size();
    const Corners corners{view, memory.coords, depth};
    const TriangleStyle style = FrameStyleOf(store, view, memory);
    const std::size_t chunks =
        PrepareAll(depth.triangleLists, 1, std::max<std::size_t>(m, 1),
                   [&](std::size_t b, std::size_t e, std::vector<DepthTriangle>& out) {
                     PrepareTriangles(store, corners, style, b, e, out);
                   });
    DrawBands(target, depth, BandCount(target, m), [&](DepthBand& band, std::size_t) {
      DrawTriangleBand(band, store, view, depth, chunks);
    });
  }
}

}  // namespace veltra
