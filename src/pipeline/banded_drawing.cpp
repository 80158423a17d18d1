#include "pipeline/banded_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/check.h"
#include "pipeline/draw_list.h"
#include "pipeline/shading.h"
#include "pipeline/worker_pool.h"

namespace veltra {
namespace {

constexpr std::size_t kGrain = 16384;

std::size_t BandCount(const RasterSurface& surface, std::size_t items) {
  // Below this a frame is drawn faster than the helper threads wake up.
  if (items < 20000 || surface.height() < 32) return 1;
  return std::min<std::size_t>(FrameWorkers(), static_cast<std::size_t>(surface.height()) / 16);
}

// The screen corners of triangles from the frame's packed copy.
struct Corners {
  const ViewState& view;
  const FrameCoords& coords;

  void Prefetch(const ModelTriangle& t) const {
    // The points of a sorted model lie anywhere: ask for them a few triangles ahead.
    for (std::int32_t v : {t.vertex1, t.vertex2, t.vertex3})
      __builtin_prefetch(coords.screen.data() + coords.Slot(v), 0, 0);
  }
  SurfacePoint At(std::int32_t v) const {
    const SurfacePoint s = coords.screen[coords.Slot(v)];
    return {static_cast<float>(static_cast<double>(view.GraphicCentreX) + s.x),
            static_cast<float>(static_cast<double>(view.GraphicCentreY) + s.y)};
  }
};

// The triangle's pixel record; false when it is not drawn at all.
bool PixelTriangleOf(const Corners& corners, const TriangleStyle& style, const ModelTriangle& t,
                     std::size_t j, PixelTriangle& r) {
  if (!style.drawn(t)) return false;
  const SurfacePoint v[3] = {corners.At(t.vertex1), corners.At(t.vertex2), corners.At(t.vertex3)};
  PixelPoint p[8];
  const int n = ToPixelPolygon(v, 3, p);
  if (n == 0) return false;
  r.outline = ToPixel(style.outline(t, j));
  r.fill = ToPixel(style.fill(t, j));
  if (n == 3) {
    for (int k = 0; k < 3; ++k) {
      r.x[k] = static_cast<std::int32_t>(p[k].x);
      r.y[k] = static_cast<std::int32_t>(p[k].y);
    }
  } else {
    r.x[0] = kWideTriangle;
    r.y[0] = static_cast<std::int32_t>(j);
  }
  return true;
}

void PrepareTriangles(const ModelStore& store, const Corners& corners, const TriangleStyle& style,
                      std::size_t begin, std::size_t end, std::vector<PixelTriangle>& out) {
  out.clear();
  PixelTriangle r;
  for (std::size_t j = begin; j < end; ++j) {
    if (j + 12 < end) corners.Prefetch(store.Triangles[j + 12]);
    if (PixelTriangleOf(corners, style, store.Triangles[j], j, r)) out.push_back(r);
  }
}

// A triangle the guard clipped, worked out again from its record.
void DrawWideTriangle(const ModelStore& store, const ViewState& view, const PixelTarget& band,
                      const PixelTriangle& r, bool surfaces) {
  VELTRA_ASSERT(r.y[0] >= 1 && static_cast<std::size_t>(r.y[0]) < store.Triangles.size());
  const ModelTriangle& t = store.Triangles[static_cast<std::size_t>(r.y[0])];
  const SurfacePoint v[3] = {CornerOf(store, view, t.vertex1), CornerOf(store, view, t.vertex2),
                             CornerOf(store, view, t.vertex3)};
  PixelPoint p[8];
  const int n = ToPixelPolygon(v, 3, p);
  DrawPolygonPixels(band, p, n, r.outline, surfaces ? &r.fill : nullptr);
}

void DrawTriangleBand(const ModelStore& store, const ViewState& view, const PixelTarget& band,
                      const std::vector<std::vector<PixelTriangle>>& lists, std::size_t chunks) {
  const bool surfaces = view.DisplayType == 3;
  for (std::size_t c = 0; c < chunks; ++c)
    for (const PixelTriangle& r : lists[c]) {
      if (r.x[0] == kWideTriangle) {
        DrawWideTriangle(store, view, band, r, surfaces);
        continue;
      }
      const std::int32_t top = std::min({r.y[0], r.y[1], r.y[2]});
      const std::int32_t bottom = std::max({r.y[0], r.y[1], r.y[2]});
      if (bottom < band.y0 || top >= band.y1) continue;
      const PixelPoint p[3] = {{r.x[0], r.y[0]}, {r.x[1], r.y[1]}, {r.x[2], r.y[2]}};
      DrawPolygonPixels(band, p, 3, r.outline, surfaces ? &r.fill : nullptr);
    }
}

void PrepareDiscs(const ModelStore& store, const ViewState& view, std::size_t begin,
                  std::size_t end, std::vector<PixelDisc>& out) {
  out.clear();
  for (std::size_t i = begin; i < end; ++i) {
    const PointDisc d = DiscOf(view, store.DrawPoints[i]);
    const float box[4] = {d.x1, d.y1, d.x2, d.y2};
    std::int32_t r[4];
    bool finite = true;
    for (int k = 0; k < 4; ++k) {
      finite = finite && std::isfinite(box[k]);
      if (finite)
        r[k] = static_cast<std::int32_t>(
            std::nearbyint(std::clamp(static_cast<double>(box[k]), -kGuard, kGuard)));
    }
    if (finite) out.push_back({r[0], r[1], r[2], r[3], ToPixel(d.color)});
  }
}

void DrawDiscBand(const PixelTarget& band, const std::vector<std::vector<PixelDisc>>& lists,
                  std::size_t chunks, EllipseShapes& shapes) {
  for (std::size_t c = 0; c < chunks; ++c)
    for (const PixelDisc& d : lists[c])
      DrawEllipsePixels(band, d.x1, d.y1, d.x2, d.y2, d.color, d.color, &shapes);
}

// Cuts [first, last) into pieces for the preparation and runs prepare over them.
template <class Record, class Prepare>
std::size_t PrepareAll(std::vector<std::vector<Record>>& lists, std::size_t first,
                       std::size_t last, Prepare prepare) {
  const std::size_t count = last > first ? last - first : 0;
  const std::size_t pieces = std::min(FrameWorkers(), std::max<std::size_t>(1, count / kGrain));
  if (lists.size() < pieces) lists.resize(pieces);
  RunTasks(pieces, [&](std::size_t k) {
    prepare(first + count * k / pieces, first + count * (k + 1) / pieces, lists[k]);
  });
  return pieces;
}

template <class DrawBand>
void DrawBands(RasterSurface& surface, std::size_t bands, DrawBand draw) {
  const int h = surface.height();
  RunTasks(bands, [&](std::size_t b) {
    const int y0 = static_cast<int>(static_cast<std::size_t>(h) * b / bands);
    const int y1 = static_cast<int>(static_cast<std::size_t>(h) * (b + 1) / bands);
    draw(surface.Band(y0, y1), b);
  });
}

void DrawDiscs(const ModelStore& store, const ViewState& view, RasterSurface& surface,
               FrameMemory& memory) {
  const std::size_t n = store.DrawPoints.size();
  const std::size_t chunks = PrepareAll(
      memory.discLists, 1, std::max<std::size_t>(n, 1),
      [&](std::size_t b, std::size_t e, std::vector<PixelDisc>& out) {
        PrepareDiscs(store, view, b, e, out);
      });
  const std::size_t bands = BandCount(surface, n);
  if (memory.shapes.size() < bands) memory.shapes.resize(bands);
  DrawBands(surface, bands, [&](const PixelTarget& band, std::size_t b) {
    VELTRA_ASSERT(b < memory.shapes.size());
    DrawDiscBand(band, memory.discLists, chunks, memory.shapes[b]);
  });
}

void DrawTriangles(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                   FrameMemory& memory) {
  VELTRA_ASSERT(memory.coords.screen.size() == std::max<std::size_t>(store.Points.size(), 1));
  const std::size_t m = store.Triangles.size();
  const Corners corners{view, memory.coords};
  const TriangleStyle style = FrameStyleOf(store, view, memory);
  const std::size_t chunks = PrepareAll(
      memory.triangleLists, 1, std::max<std::size_t>(m, 1),
      [&](std::size_t b, std::size_t e, std::vector<PixelTriangle>& out) {
        PrepareTriangles(store, corners, style, b, e, out);
      });
  DrawBands(surface, BandCount(surface, m), [&](const PixelTarget& band, std::size_t) {
    DrawTriangleBand(store, view, band, memory.triangleLists, chunks);
  });
}

}  // namespace

void PackScreenCoords(const ModelStore& store, FrameCoords& coords) {
  const std::size_t n = store.Points.size();
  coords.screen.resize(std::max<std::size_t>(n, 1));
  coords.screen[0] = {0, 0};
  ForEachPiece(1, n, 65536, [&](std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i)
      coords.screen[i] = {store.Points[i].screenX, store.Points[i].screenY};
  });
}

void DrawBanded(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                FrameMemory& memory) {
  VELTRA_ASSERT(store.DrawPoints.size() == store.Points.size());
  if (view.DisplayType == 1) DrawDiscs(store, view, surface, memory);
  if (view.DisplayType == 2 || view.DisplayType == 3) DrawTriangles(store, view, surface, memory);
}

}  // namespace veltra
