#include "pipeline/drawing/banded_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/check.h"
#include "pipeline/bands/band_painting.h"
#include "pipeline/bands/draw_list.h"
#include "pipeline/depth/depth_list.h"
#include "pipeline/drawing/shading.h"
#include "pipeline/workers/worker_pool.h"

namespace veltra {
namespace {

constexpr std::size_t kGrain = 16384;

std::size_t BandCount(const RasterSurface& surface, std::size_t items) {
  // Below this a frame is drawn faster than the helper threads wake up.
  if (items < 4096 || surface.height() < 32) return 1;
  return std::min<std::size_t>(FrameWorkers(), static_cast<std::size_t>(surface.height()) / 16);
}

// The screen corners of triangles from the packed screen positions, and with the depth test
// their keys from the packed working coordinates.
struct Corners {
  const ViewState& view;
  const FrameCoords& coords;
  const ProjectionRule* keys = nullptr;

  void Prefetch(const ModelTriangle& t) const {
    // The points of a sorted model lie anywhere: ask for them a few triangles ahead.
    for (std::int32_t v : {t.vertex1, t.vertex2, t.vertex3}) {
      __builtin_prefetch(coords.screen.data() + coords.Slot(v), 0, 0);
      if (keys != nullptr) __builtin_prefetch(coords.xyz.data() + coords.Slot(v), 0, 0);
    }
  }
  SurfacePoint At(std::int32_t v) const {
    const SurfacePoint s = coords.screen[coords.Slot(v)];
    return {static_cast<float>(static_cast<double>(view.GraphicCentreX) + s.x),
            static_cast<float>(static_cast<double>(view.GraphicCentreY) + s.y)};
  }
};

void PrepareTriangles(const ModelStore& store, const Corners& corners, const TriangleStyle& style,
                      std::size_t begin, std::size_t end, std::vector<PixelTriangle>& out,
                      DepthKeyList* keys) {
  out.clear();
  if (keys != nullptr) keys->Clear();
  const Vertex3* xyz = corners.coords.xyz.data();
  PixelTriangle r;
  for (std::size_t j = begin; j < end; ++j) {
    // Only the corners of triangles that are drawn are read.
    if (j + 16 < end && style.drawn(store.Triangles[j + 16])) corners.Prefetch(store.Triangles[j + 16]);
    const ModelTriangle& t = store.Triangles[j];
    if (!style.drawn(t)) continue;
    const SurfacePoint v[3] = {corners.At(t.vertex1), corners.At(t.vertex2), corners.At(t.vertex3)};
    const CornerSlot slot = CornerSlotOf(v);
    if (!PixelTriangleOf(style, t, slot, j, r)) continue;
    out.push_back(r);
    if (keys == nullptr) continue;
    const std::size_t s[3] = {corners.coords.Slot(t.vertex1), corners.coords.Slot(t.vertex2),
                              corners.coords.Slot(t.vertex3)};
    keys->Add(CornerKeysOf(*corners.keys, xyz[s[0]], xyz[s[1]], xyz[s[2]], slot, v));
  }
}

void PrepareDiscs(const ModelStore& store, const ViewState& view, std::size_t begin,
                  std::size_t end, std::vector<PixelDisc>& out) {
  out.clear();
  PixelDisc d;
  for (std::size_t i = begin; i < end; ++i)
    if (PixelDiscOf(view, store.DrawPoints[i], d)) out.push_back(d);
}

// The pixels of a record's box; a triangle worked out again counts as one.
std::int64_t BoxArea(const PixelTriangle& r) {
  if (r.x[0] == kWideTriangle) return 1;
  const auto [top, bottom] = std::minmax({r.y[0], r.y[1], r.y[2]});
  const auto [left, right] = std::minmax({r.x[0], r.x[1], r.x[2]});
  return (std::int64_t{right} - left + 1) * (std::int64_t{bottom} - top + 1);
}
std::int64_t BoxArea(const PixelDisc& d) {
  return (std::llabs(std::int64_t{d.x2} - d.x1) + 1) * (std::llabs(std::int64_t{d.y2} - d.y1) + 1);
}

// The mean pixels of the draw list's boxes, from a sample of its records.
template <class Record>
double MeanBoxArea(const std::vector<std::vector<Record>>& lists, std::size_t chunks,
                   std::size_t drawn) {
  const std::size_t every = std::max<std::size_t>(1, drawn / 1024);
  double area = 0;
  std::size_t seen = 0;
  for (std::size_t c = 0; c < chunks; ++c)
    for (std::size_t k = 0; k < lists[c].size(); k += every, ++seen)
      area += static_cast<double>(BoxArea(lists[c][k]));
  return seen == 0 ? 0 : area / static_cast<double>(seen);
}

// Painting in reverse pays where large primitives cover the picture many times over, most of
// them hidden: then it skips them before their set-up, while painting in order would store
// every pixel of each. Small ones cost less in order than their checks would in reverse (as
// measured on models of a million small triangles or discs).
template <class Record>
bool PaintReversed(const FrameMemory& memory, const std::vector<std::vector<Record>>& lists,
                   std::size_t chunks, std::size_t drawn, const RasterSurface& surface) {
  if (memory.order != PaintOrder::kByLoad) return memory.order == PaintOrder::kReverse;
  const double pixels = static_cast<double>(surface.width()) * surface.height();
  const double mean = MeanBoxArea(lists, chunks, drawn);
  return mean >= 400 && mean * static_cast<double>(drawn) >= 16 * pixels;
}

template <class Record>
std::size_t CountOf(const std::vector<std::vector<Record>>& lists, std::size_t chunks) {
  std::size_t n = 0;
  for (std::size_t c = 0; c < chunks; ++c) n += lists[c].size();
  return n;
}

// Paints the bands side by side: in reverse through each band's cover from a clear start, or
// in order over the band cleared to the background.
template <class Record, class Reverse, class InOrder>
void PaintBands(RasterSurface& surface, const std::vector<std::vector<Record>>& lists,
                std::size_t chunks, FrameMemory& memory, Reverse reverse, InOrder inOrder) {
  const int h = surface.height();
  const std::size_t drawn = CountOf(lists, chunks);
  const std::size_t bands = BandCount(surface, drawn);
  if (memory.covers.size() < bands) memory.covers.resize(bands);
  if (memory.shapes.size() < bands) memory.shapes.resize(bands);
  const bool reversed = PaintReversed(memory, lists, chunks, drawn, surface);
  const std::uint32_t back = ToPixel(surface.backColor());
  RunTasks(bands, [&](std::size_t b) {
    VELTRA_ASSERT(b < memory.covers.size() && b < memory.shapes.size());
    const int y0 = static_cast<int>(static_cast<std::size_t>(h) * b / bands);
    const int y1 = static_cast<int>(static_cast<std::size_t>(h) * (b + 1) / bands);
    const PixelTarget band = surface.Band(y0, y1);
    if (reversed) {
      BandCover& cover = memory.covers[b];
      cover.Begin(band);
      reverse(cover, memory.shapes[b]);
      cover.Finish(back);
    } else {
      for (int y = y0; y < y1; ++y) FillRun(band.pixels + static_cast<std::ptrdiff_t>(y) * band.stride, 0, band.x1 - 1, back);
      inOrder(band, memory.shapes[b]);
    }
  });
}

void DrawDiscs(RasterSurface& surface, FrameMemory& memory) {
  const DiscLists& lists = memory.discLists;
  const std::size_t chunks = memory.discChunks;
  PaintBands(surface, lists, chunks, memory,
             [&](BandCover& cover, EllipseShapes& shapes) { PaintDiscsReversed(cover, lists, chunks, shapes); },
             [&](const PixelTarget& band, EllipseShapes& shapes) { DrawDiscsInOrder(band, lists, chunks, shapes); });
}

void DrawTriangles(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                   FrameMemory& memory) {
  const TriangleLists& lists = memory.triangleLists;
  const std::size_t chunks = memory.triangleChunks;
  PaintBands(surface, lists, chunks, memory,
             [&](BandCover& cover, EllipseShapes&) { PaintTrianglesReversed(store, view, cover, lists, chunks); },
             [&](const PixelTarget& band, EllipseShapes&) { DrawTrianglesInOrder(store, view, band, lists, chunks); });
}

}  // namespace

void PackScreenCoords(const ModelStore& store, FrameCoords& coords) {
  const std::size_t n = store.Points.size();
  coords.size = std::max<std::size_t>(n, 1);
  coords.screen.resize(coords.size);
  coords.screen[0] = {0, 0};
  ForEachPiece(1, n, 65536, [&](std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i)
      coords.screen[i] = {store.Points[i].screenX, store.Points[i].screenY};
  });
}

namespace {

void PrepareDiscList(const ModelStore& store, const ViewState& view, FrameMemory& memory) {
  memory.discChunks = ForEachNumberedPiece(
      1, std::max<std::size_t>(store.DrawPoints.size(), 1), kGrain, memory.discLists,
      [&](std::size_t b, std::size_t e, std::vector<PixelDisc>& out) {
        PrepareDiscs(store, view, b, e, out);
      });
}

}  // namespace

void PrepareDrawList(const ModelStore& store, const ViewState& view, FrameMemory& memory) {
  if (view.DisplayType == 1) PrepareDiscList(store, view, memory);
  if (view.DisplayType != 2 && view.DisplayType != 3) return;
  PackScreenCoords(store, memory.coords);
  // The depth test's keys come from the working coordinates packed before (see DrawFrame).
  const ProjectionRule rule = ProjectionRuleOf(store, view);
  const bool keyed = DepthTestsTriangles(view);
  VELTRA_ASSERT(!keyed || memory.coords.xyz.size() == memory.coords.size);
  const Corners corners{view, memory.coords, keyed ? &rule : nullptr};
  const TriangleStyle style = FrameStyleOf(store, view, memory);
  BeginDepthKeys(memory.depth, keyed);
  memory.triangleChunks = ForEachNumberedPiece(
      1, std::max<std::size_t>(store.Triangles.size(), 1), kGrain, memory.triangleLists,
      [&](std::size_t b, std::size_t e, std::vector<PixelTriangle>& out) {
        PrepareTriangles(store, corners, style, b, e, out,
                         DepthKeysBeside(memory.depth, memory.triangleLists, out));
      });
}

void DrawBanded(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                FrameMemory& memory) {
  VELTRA_ASSERT(DrawPointsInStep(store));
  if (view.DisplayType == 1) DrawDiscs(surface, memory);
  if (view.DisplayType == 2 || view.DisplayType == 3) DrawTriangles(store, view, surface, memory);
}

}  // namespace veltra
