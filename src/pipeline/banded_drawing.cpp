/*
 * Turns the model's points or triangles into pixel records and paints them into horizontal bands
 * of the surface, each band a task of its own. PrepareDrawList fills the lists in FrameMemory and
 * DrawBanded reads them, so it must come second, with the same store, view and memory. Each band
 * walks the lists from the last record to the first through its own BandCover, where the first
 * colour to reach a pixel stays, so later primitives end up on top.
 */
#include "pipeline/banded_drawing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "model/check.h"
#include "pipeline/band_cover.h"
#include "pipeline/draw_list.h"
#include "pipeline/raster_ellipses.h"
#include "pipeline/raster_fill.h"
#include "pipeline/raster_segments.h"
#include "pipeline/small_triangles.h"
#include "pipeline/worker_pool.h"

namespace veltra {
namespace {

constexpr std::size_t kGrain = 16384;

std::size_t BandCount(const RasterSurface& surface, std::size_t items) {
  // Below this a frame is drawn faster than the helper threads wake up.
  if (items < 20000 || surface.height() < 32) return 1;
  // Dividing by 16 leaves each band at least 16 rows: a surface of 100 rows gets at most 6 bands.
  // The height test above keeps this quotient at 2 or more.
  return std::min<std::size_t>(FrameWorkers(), static_cast<std::size_t>(surface.height()) / 16);
}

// The screen corners of triangles from the packed screen positions.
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
    // The packed positions are relative to the graphic centre. The sum is taken in double and
    // narrowed to float once.
    return {static_cast<float>(static_cast<double>(view.GraphicCentreX) + s.x),
            static_cast<float>(static_cast<double>(view.GraphicCentreY) + s.y)};
  }
};

void PrepareTriangles(const ModelStore& store, const Corners& corners, std::size_t begin,
                      std::size_t end, std::vector<PixelTriangle>& out) {
  const TriangleStyle style = StyleOf(corners.view);
  out.clear();
  PixelTriangle r;
  for (std::size_t j = begin; j < end; ++j) {
    // The look-ahead stops at the end of the piece: for the range 1 to 101 the last prefetch comes
    // at j = 84, for triangle 100.
    if (j + 16 < end) corners.Prefetch(store.Triangles[j + 16]);
    const ModelTriangle& t = store.Triangles[j];
    if (!style.drawn(t)) continue;
    const SurfacePoint v[3] = {corners.At(t.vertex1), corners.At(t.vertex2), corners.At(t.vertex3)};
    // Records are added in rising j, an order PaintTriangleBand relies on when it walks backwards.
    // j goes along because a wide triangle's record has to lead back to its triangle.
    if (PixelTriangleOf(style, t, CornerSlotOf(v), j, r)) out.push_back(r);
  }
}

// A triangle's corners, outline first: both go through one sink each, so a pixel takes the
// first colour that reaches it.
template <class Sink>
void PaintPolygon(const PixelTarget& band, const PixelPoint* p, int n, bool surfaces,
                  Sink outline, Sink fill) {
  CoverOutline(band, p, n, outline);
  if (surfaces) CoverConvex(band, p, n, fill);
}

// A triangle the guard clipped, worked out again from its record.
void PaintWideTriangle(const ModelStore& store, const ViewState& view, BandCover& cover,
                       const PixelTriangle& r, bool surfaces) {
  // In a wide record y[0] is the triangle's index in the store, not a coordinate. Index 0 is
  // refused because the lists are prepared from element 1.
  VELTRA_ASSERT(r.y[0] >= 1 && static_cast<std::size_t>(r.y[0]) < store.Triangles.size());
  const ModelTriangle& t = store.Triangles[static_cast<std::size_t>(r.y[0])];
  const SurfacePoint v[3] = {CornerOf(store, view, t.vertex1), CornerOf(store, view, t.vertex2),
                             CornerOf(store, view, t.vertex3)};
  PixelPoint p[8];
  const int n = ToPixelPolygon(v, 3, p);
  PaintPolygon(cover.Band(), p, n, surfaces, FirstPaint{cover, r.outline}, FirstPaint{cover, r.fill});
}

// The pixels of mask (bit dx + 4 dy of the box at left, top) that lie in the band.
void PaintMask(BandCover& cover, std::uint32_t mask, std::int32_t left, std::int32_t top,
               bool whole, std::uint32_t pixel) {
  const PixelTarget& band = cover.Band();
  // mask & (mask - 1) clears the lowest set bit, so the loop runs once per pixel in the mask. Bit
  // 6, for example, is column 2 of row 1.
  for (; mask != 0; mask &= mask - 1) {
    const int b = std::countr_zero(mask);
    const std::int64_t x = left + (b & 3), y = top + (b >> 2);
    // whole may be true only if the entire box lies in the band, since it skips the comparisons
    // that keep Paint within its pixels.
    if (whole || (y >= band.y0 && y < band.y1 && x >= band.x0 && x < band.x1)) cover.Paint(y, x, pixel);
  }
}

// A triangle of whole pixels, unless the band has painted its box already. One whose
// corners fit a box of 4 x 4 pixels takes its pixels from the table of small triangles.
void PaintTriangle(BandCover& cover, const SmallTriangleMasks* small, const PixelTriangle& r,
                   bool surfaces) {
  const PixelTarget& band = cover.Band();
  const auto [top, bottom] = std::minmax({r.y[0], r.y[1], r.y[2]});
  const auto [left, right] = std::minmax({r.x[0], r.x[1], r.x[2]});
  if (bottom < band.y0 || top >= band.y1 || right < band.x0 || left >= band.x1) return;
  // Hidden works out its tiles straight from the coordinates, so the box is cut to the band first.
  if (cover.Hidden(std::max(left, band.x0), std::max(top, band.y0), std::min(right, band.x1 - 1),
                   std::min(bottom, band.y1 - 1)))
    return;
  if (right - left < kSmallBox && bottom - top < kSmallBox) {
    const std::int32_t dx[3] = {r.x[0] - left, r.x[1] - left, r.x[2] - left};
    const std::int32_t dy[3] = {r.y[0] - top, r.y[1] - top, r.y[2] - top};
    const SmallTriangleMasks& m = small[SmallTriangleIndex(dx, dy)];
    const bool whole = top >= band.y0 && bottom < band.y1 && left >= band.x0 && right < band.x1;
    PaintMask(cover, m.outline, left, top, whole, r.outline);
    if (surfaces) PaintMask(cover, m.fill, left, top, whole, r.fill);
    return;
  }
  const PixelPoint p[3] = {{r.x[0], r.y[0]}, {r.x[1], r.y[1]}, {r.x[2], r.y[2]}};
  PaintPolygon(band, p, 3, surfaces, FirstPaint{cover, r.outline}, FirstPaint{cover, r.fill});
}

// The band's triangles from the last to the first.
void PaintTriangleBand(const ModelStore& store, const ViewState& view, BandCover& cover,
                       const std::vector<std::vector<PixelTriangle>>& lists, std::size_t chunks) {
  const bool surfaces = view.DisplayType == 3;
  const SmallTriangleMasks* small = SmallTriangleTable();
  // chunks, not lists.size(), bounds the walk. Both loops must run backwards, or an earlier
  // triangle would claim pixels that belong to a later one.
  for (std::size_t c = chunks; c-- > 0;) {
    const std::vector<PixelTriangle>& list = lists[c];
    // Once the band is full this loop ends, and the chunks left are entered and quit at once.
    for (std::size_t k = list.size(); k-- > 0 && !cover.Done();) {
      if (list[k].x[0] == kWideTriangle)
        PaintWideTriangle(store, view, cover, list[k], surfaces);
      else
        PaintTriangle(cover, small, list[k], surfaces);
    }
  }
}

void PrepareDiscs(const ModelStore& store, const ViewState& view, std::size_t begin,
                  std::size_t end, std::vector<PixelDisc>& out) {
  out.clear();
  PixelDisc d;
  for (std::size_t i = begin; i < end; ++i)
    if (PixelDiscOf(view, store.DrawPoints[i], d)) out.push_back(d);
}

// The band's discs from the last to the first.
void PaintDiscBand(BandCover& cover, const std::vector<std::vector<PixelDisc>>& lists,
                   std::size_t chunks, EllipseShapes& shapes) {
  const PixelTarget& band = cover.Band();
  for (std::size_t c = chunks; c-- > 0;) {
    const std::vector<PixelDisc>& list = lists[c];
    for (std::size_t k = list.size(); k-- > 0 && !cover.Done();) {
      const PixelDisc& d = list[k];
      // With two arguments std::minmax returns references, here to members of the record in the
      // list, which outlives them.
      const auto [left, right] = std::minmax(d.x1, d.x2);
      const auto [top, bottom] = std::minmax(d.y1, d.y2);
      if (bottom < band.y0 || top >= band.y1 || right < band.x0 || left >= band.x1) continue;
      if (cover.Hidden(std::max(left, band.x0), std::max(top, band.y0),
                       std::min(right, band.x1 - 1), std::min(bottom, band.y1 - 1)))
        continue;
      FirstPaint paint{cover, d.color};
      CoverDisc(band, d.x1, d.y1, d.x2, d.y2, &shapes, paint);
    }
  }
}

// Paints the bands side by side, each from a clear start to its background, in reverse
// drawing order through its cover.
template <class PaintBand>
void PaintBands(RasterSurface& surface, std::size_t bands, FrameMemory& memory,
                PaintBand paint) {
  const int h = surface.height();
  // The covers are grown before the tasks start, because a resize during them would move elements
  // that other tasks are using.
  if (memory.covers.size() < bands) memory.covers.resize(bands);
  const std::uint32_t back = ToPixel(surface.backColor());
  RunTasks(bands, [&](std::size_t b) {
    VELTRA_ASSERT(b < memory.covers.size());
    // A band ends on the row where the next begins, so no row is missed or drawn twice: 100 rows
    // in 3 bands give 0 to 33, 33 to 66 and 66 to 100.
    const int y0 = static_cast<int>(static_cast<std::size_t>(h) * b / bands);
    const int y1 = static_cast<int>(static_cast<std::size_t>(h) * (b + 1) / bands);
    BandCover& cover = memory.covers[b];
    // Begin clears the band, so whatever the surface held there is lost. Finish must come last, as
    // it turns each pixel still 0 into background.
    cover.Begin(surface.Band(y0, y1));
    paint(cover, b);
    cover.Finish(back);
  });
}

void DrawDiscs(const ModelStore& store, RasterSurface& surface, FrameMemory& memory) {
  const std::size_t bands = BandCount(surface, store.DrawPoints.size());
  if (memory.shapes.size() < bands) memory.shapes.resize(bands);
  PaintBands(surface, bands, memory, [&](BandCover& cover, std::size_t b) {
    VELTRA_ASSERT(b < memory.shapes.size());
    PaintDiscBand(cover, memory.discLists, memory.discChunks, memory.shapes[b]);
  });
}

void DrawTriangles(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                   FrameMemory& memory) {
  PaintBands(surface, BandCount(surface, store.Triangles.size()), memory,
             [&](BandCover& cover, std::size_t) {
               PaintTriangleBand(store, view, cover, memory.triangleLists, memory.triangleChunks);
             });
}

}  // namespace

void PackScreenCoords(const ModelStore& store, FrameCoords& coords) {
  const std::size_t n = store.Points.size();
  // Even a store without points gets one element, so the write to screen[0] below has a place to
  // go.
  coords.size = std::max<std::size_t>(n, 1);
  coords.screen.resize(coords.size);
  coords.screen[0] = {0, 0};
  ForEachPiece(1, n, 65536, [&](std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i)
      coords.screen[i] = {store.Points[i].screenX, store.Points[i].screenY};
  });
}

void PrepareDiscs(const ModelStore& store, const ViewState& view, FrameMemory& memory) {
  // The upper bound is at least 1, so an empty store gives the empty range 1 to 1 and not one that
  // ends before it starts.
  memory.discChunks = ForEachNumberedPiece(
      1, std::max<std::size_t>(store.DrawPoints.size(), 1), kGrain, memory.discLists,
      [&](std::size_t b, std::size_t e, std::vector<PixelDisc>& out) {
        PrepareDiscs(store, view, b, e, out);
      });
}

void PrepareDrawList(const ModelStore& store, const ViewState& view, FrameMemory& memory) {
  if (view.DisplayType == 1) PrepareDiscs(store, view, memory);
  if (view.DisplayType != 2 && view.DisplayType != 3) return;
  // The corners are read from coords while the triangles are prepared, so packing has to be
  // finished first.
  PackScreenCoords(store, memory.coords);
  const Corners corners{view, memory.coords};
  memory.triangleChunks = ForEachNumberedPiece(
      1, std::max<std::size_t>(store.Triangles.size(), 1), kGrain, memory.triangleLists,
      [&](std::size_t b, std::size_t e, std::vector<PixelTriangle>& out) {
        PrepareTriangles(store, corners, b, e, out);
      });
}

void DrawBanded(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                FrameMemory& memory) {
  VELTRA_ASSERT(store.DrawPoints.size() == store.Points.size());
  // A DisplayType other than 1, 2 or 3 leaves the surface untouched, without even the background.
  if (view.DisplayType == 1) DrawDiscs(store, surface, memory);
  if (view.DisplayType == 2 || view.DisplayType == 3) DrawTriangles(store, view, surface, memory);
}

}  // namespace veltra
