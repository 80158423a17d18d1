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

// The draw list's records of triangles [begin, end) and the depth test's keys beside them,
// from the packed screen positions and working coordinates.
void PrepareKeyedTriangles(const ModelStore& store, const Corners& corners,
                           const TriangleStyle& style, std::size_t begin, std::size_t end,
                           TriangleLists::Writer& out, DepthKeyList& keys) {
  keys.Clear();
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
    out.Add(r);
    const std::size_t s[3] = {corners.coords.Slot(t.vertex1), corners.coords.Slot(t.vertex2),
                              corners.coords.Slot(t.vertex3)};
    keys.Add(CornerKeysOf(*corners.keys, xyz[s[0]], xyz[s[1]], xyz[s[2]], slot, v));
  }
}

// The draw list's records of triangles [begin, end) from the points' whole-pixel corners.
void PrepareTriangles(const ModelStore& store, const PixelCorners& corners,
                      const TriangleStyle& style, std::size_t begin, std::size_t end,
                      TriangleLists::Writer& out) {
  constexpr std::size_t kAhead = 16;
  PixelTriangle r;
  for (std::size_t j = begin; j < end; ++j) {
    // Only the corners of triangles that are drawn are read; the points of a sorted model
    // lie anywhere, so they are asked for a few triangles ahead.
    if (j + kAhead < end && style.drawn(store.Triangles[j + kAhead])) {
      const ModelTriangle& a = store.Triangles[j + kAhead];
      for (std::int32_t v : {a.vertex1, a.vertex2, a.vertex3}) __builtin_prefetch(&corners.Of(v), 0, 0);
    }
    const ModelTriangle& t = store.Triangles[j];
    if (!style.drawn(t)) continue;
    const PixelCorner c[3] = {corners.Of(t.vertex1), corners.Of(t.vertex2), corners.Of(t.vertex3)};
    if (PixelTriangleOf(style, t, CornerSlotOf(c), j, r)) out.Add(r);
  }
}

void PrepareDiscs(const ModelStore& store, const ViewState& view, std::size_t begin,
                  std::size_t end, DiscLists::Writer& out) {
  PixelDisc d;
  for (std::size_t i = begin; i < end; ++i)
    if (PixelDiscOf(view, store.DrawPoints[i], d)) out.Add(d);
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
double MeanBoxArea(const StripLists<Record>& lists, std::size_t drawn) {
  const std::size_t every = std::max<std::size_t>(1, drawn / 1024);
  double area = 0;
  std::size_t seen = 0;
  auto sample = [&](const std::vector<Record>& list) {
    for (std::size_t k = 0; k < list.size(); k += every, ++seen)
      area += static_cast<double>(BoxArea(list[k]));
  };
  for (std::size_t c = 0; c < lists.pieces(); ++c) {
    for (std::size_t s = 0; s < lists.strips(); ++s) sample(lists.List(c, s));
    sample(lists.Rest(c));
  }
  return seen == 0 ? 0 : area / static_cast<double>(seen);
}

// Painting in reverse pays where large primitives cover the picture many times over, most of
// them hidden: then it skips them before their set-up, while painting in order would store
// every pixel of each. Small ones cost less in order than their checks would in reverse (as
// measured on models of a million small triangles or discs).
template <class Record>
bool PaintReversed(const FrameMemory& memory, const StripLists<Record>& lists, std::size_t drawn,
                   const RasterSurface& surface) {
  if (memory.order != PaintOrder::kByLoad) return memory.order == PaintOrder::kReverse;
  const double pixels = static_cast<double>(surface.width()) * surface.height();
  const double mean = MeanBoxArea(lists, drawn);
  return mean >= 400 && mean * static_cast<double>(drawn) >= 16 * pixels;
}

// Paints the bands side by side: in reverse through each band's cover from a clear start, or
// in order over the band cleared to the background. A list cut into strips is painted a band
// per strip, from the strip's own records; one without strips in bands of equal rows that
// each pass over the whole list.
template <class Record, class Reverse, class InOrder>
void PaintBands(RasterSurface& surface, const StripLists<Record>& lists, FrameMemory& memory,
                Reverse reverse, InOrder inOrder) {
  const int h = surface.height();
  const std::size_t drawn = lists.Size();
  const bool stripped = lists.strips() > 1;
  VELTRA_ASSERT(!stripped || lists.height() == h);
  const std::size_t bands = stripped ? lists.strips() : BandCount(surface, drawn);
  if (memory.covers.size() < bands) memory.covers.resize(bands);
  if (memory.shapes.size() < bands) memory.shapes.resize(bands);
  const bool reversed = PaintReversed(memory, lists, drawn, surface);
  const std::uint32_t back = ToPixel(surface.backColor());
  RunTasks(bands, [&](std::size_t b) {
    VELTRA_ASSERT(b < memory.covers.size() && b < memory.shapes.size());
    const int y0 = StripTop(h, bands, b), y1 = StripTop(h, bands, b + 1);
    const PixelTarget band = surface.Band(y0, y1);
    const std::size_t strip = stripped ? b : 0;
    if (reversed) {
      BandCover& cover = memory.covers[b];
      cover.Begin(band);
      reverse(cover, memory.shapes[b], strip);
      cover.Finish(back);
    } else {
      for (int y = y0; y < y1; ++y) FillRun(band.pixels + static_cast<std::ptrdiff_t>(y) * band.stride, 0, band.x1 - 1, back);
      inOrder(band, memory.shapes[b], strip);
    }
  });
}

void DrawDiscs(RasterSurface& surface, FrameMemory& memory) {
  const DiscLists& lists = memory.discLists;
  PaintBands(surface, lists, memory,
             [&](BandCover& cover, EllipseShapes& shapes, std::size_t strip) { PaintDiscsReversed(cover, lists, strip, shapes); },
             [&](const PixelTarget& band, EllipseShapes& shapes, std::size_t strip) { DrawDiscsInOrder(band, lists, strip, shapes); });
}

void DrawTriangles(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                   FrameMemory& memory) {
  const TriangleLists& lists = memory.triangleLists;
  PaintBands(surface, lists, memory,
             [&](BandCover& cover, EllipseShapes&, std::size_t strip) { PaintTrianglesReversed(store, view, cover, lists, strip); },
             [&](const PixelTarget& band, EllipseShapes&, std::size_t strip) { DrawTrianglesInOrder(store, view, band, lists, strip); });
}

// coords.screen := screenX, screenY of every point of Points (element 0 the origin), packed
// in one pass in point order, so the triangles' scattered reads land in an array a fifth the
// size of the records.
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

}  // namespace

void PackPixelCorners(const ModelStore& store, const ViewState& view, PixelCorners& corners) {
  const std::size_t n = store.Points.size();
  const auto cx = static_cast<double>(view.GraphicCentreX), cy = static_cast<double>(view.GraphicCentreY);
  corners.at.resize(std::max<std::size_t>(n, 1));
  corners.at[0] = PixelCornerOf({static_cast<float>(cx), static_cast<float>(cy)});
  ForEachPiece(1, n, 65536, [&](std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i) {
      const ModelPoint& p = store.Points[i];
      corners.at[i] = PixelCornerOf({static_cast<float>(cx + p.screenX), static_cast<float>(cy + p.screenY)});
    }
  });
}

namespace {

void PrepareDiscList(const ModelStore& store, const ViewState& view, FrameMemory& memory) {
  const std::size_t last = std::max<std::size_t>(store.DrawPoints.size(), 1);
  const std::size_t pieces = NumberedPieces(last - 1, kGrain);
  DiscLists& lists = memory.discLists;
  lists.Begin(pieces, DrawListStrips(memory.pictureHeight, last, false), memory.pictureHeight);
  ForEachOfPieces(1, last, pieces, [&](std::size_t b, std::size_t e, std::size_t k) {
    DiscLists::Writer out = lists.WriterOf(k);
    PrepareDiscs(store, view, b, e, out);
  });
}

// The depth test's keys come from the working coordinates packed before (see DrawFrame).
void PrepareKeyedTriangleList(const ModelStore& store, const ViewState& view,
                              const TriangleStyle& style, std::size_t last, FrameMemory& memory) {
  PackScreenCoords(store, memory.coords);
  const ProjectionRule rule = ProjectionRuleOf(store, view);
  VELTRA_ASSERT(memory.coords.xyz.size() == memory.coords.size);
  const Corners corners{view, memory.coords, &rule};
  const std::size_t pieces = NumberedPieces(last - 1, kGrain);
  memory.triangleLists.Begin(pieces, 1, memory.pictureHeight);
  ForEachOfPieces(1, last, pieces, [&](std::size_t b, std::size_t e, std::size_t k) {
    TriangleLists::Writer out = memory.triangleLists.WriterOf(k);
    DepthKeyList* keys = DepthKeysBeside(memory.depth, k);
    VELTRA_ASSERT(keys != nullptr);
    PrepareKeyedTriangles(store, corners, style, b, e, out, *keys);
  });
}

}  // namespace

std::size_t DrawListStrips(int height, std::size_t items, bool keyed) {
  if (keyed || FrameWorkers() < 2 || items < 4096 || height < 32) return 1;
  return std::min<std::size_t>(FramePieces(), static_cast<std::size_t>(height) / 16);
}

bool DrawListFits(const FrameMemory& memory, const ViewState& view, int height) {
  if (view.DisplayType == 1) return memory.discLists.strips() == 1 || memory.discLists.height() == height;
  if (view.DisplayType == 2 || view.DisplayType == 3)
    return memory.triangleLists.strips() == 1 || memory.triangleLists.height() == height;
  return true;
}

void PrepareDrawList(const ModelStore& store, const ViewState& view, FrameMemory& memory) {
  if (view.DisplayType == 1) PrepareDiscList(store, view, memory);
  if (view.DisplayType != 2 && view.DisplayType != 3) return;
  const TriangleStyle style = FrameStyleOf(store, view, memory);
  const bool keyed = DepthTestsTriangles(view);
  BeginDepthKeys(memory.depth, keyed);
  const std::size_t last = std::max<std::size_t>(store.Triangles.size(), 1);
  if (keyed) {
    PrepareKeyedTriangleList(store, view, style, last, memory);
    return;
  }
  PackPixelCorners(store, view, memory.pixelCorners);
  const std::size_t pieces = NumberedPieces(last - 1, kGrain);
  TriangleLists& lists = memory.triangleLists;
  lists.Begin(pieces, DrawListStrips(memory.pictureHeight, last, false), memory.pictureHeight);
  ForEachOfPieces(1, last, pieces, [&](std::size_t b, std::size_t e, std::size_t k) {
    TriangleLists::Writer out = lists.WriterOf(k);
    PrepareTriangles(store, memory.pixelCorners, style, b, e, out);
  });
}

void DrawBanded(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                FrameMemory& memory) {
  VELTRA_ASSERT(DrawPointsInStep(store));
  if (view.DisplayType == 1) DrawDiscs(surface, memory);
  if (view.DisplayType == 2 || view.DisplayType == 3) DrawTriangles(store, view, surface, memory);
}

}  // namespace veltra
