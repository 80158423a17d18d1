#include "pipeline/bands/band_painting.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "model/check.h"
#include "pipeline/raster/raster_ellipses.h"
#include "pipeline/raster/raster_fill.h"
#include "pipeline/raster/raster_segments.h"
#include "pipeline/raster/small_triangles.h"

namespace veltra {
namespace {

// How a band is painted: in reverse through its cover, or in order with plain stores.
struct Reversed {
  BandCover& cover;
  static constexpr bool kOutlineFirst = true;
  static constexpr bool kRowStores = false;  // the cover counts every pixel it paints
  const PixelTarget& Band() const { return cover.Band(); }
  bool Hidden(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const {
    return cover.Hidden(x0, y0, x1, y1);
  }
  FirstPaint Sink(std::uint32_t pixel) const { return {cover, pixel}; }
};
struct InOrder {
  const PixelTarget& band;
  static constexpr bool kOutlineFirst = false;
  static constexpr bool kRowStores = true;
  const PixelTarget& Band() const { return band; }
  bool Hidden(std::int64_t, std::int64_t, std::int64_t, std::int64_t) const { return false; }
  PixelStore Sink(std::uint32_t pixel) const { return {band, pixel}; }
};

// The part of the box (x0 <= x1, y0 <= y1) inside the band, when there is one, as the box;
// false when the band has it painted through already.
template <class Painter>
bool Visible(const Painter& painter, std::int64_t& x0, std::int64_t& y0, std::int64_t& x1,
             std::int64_t& y1) {
  const PixelTarget& band = painter.Band();
  if (y1 < band.y0 || y0 >= band.y1 || x1 < band.x0 || x0 >= band.x1) return false;
  x0 = std::max<std::int64_t>(x0, band.x0), y0 = std::max<std::int64_t>(y0, band.y0);
  x1 = std::min<std::int64_t>(x1, band.x1 - 1), y1 = std::min<std::int64_t>(y1, band.y1 - 1);
  return !painter.Hidden(x0, y0, x1, y1);
}

// A polygon's fill and outline in the painter's order.
template <class Painter>
void PaintPolygon(const Painter& painter, const PixelPoint* p, int n, bool surfaces,
                  std::uint32_t outline, std::uint32_t fill) {
  auto line = painter.Sink(outline);
  auto inside = painter.Sink(fill);
  if (surfaces && !Painter::kOutlineFirst) CoverConvex(painter.Band(), p, n, inside);
  CoverOutline(painter.Band(), p, n, line);
  if (surfaces && Painter::kOutlineFirst) CoverConvex(painter.Band(), p, n, inside);
}

// A triangle the guard clipped, worked out again from its record.
template <class Painter>
void PaintWideTriangle(const Painter& painter, const ModelStore& store, const ViewState& view,
                       const PixelTriangle& r, bool surfaces) {
  VELTRA_ASSERT(r.y[0] >= 1 && static_cast<std::size_t>(r.y[0]) < store.Triangles.size());
  const ModelTriangle& t = store.Triangles[static_cast<std::size_t>(r.y[0])];
  const SurfacePoint v[3] = {CornerOf(store, view, t.vertex1), CornerOf(store, view, t.vertex2),
                             CornerOf(store, view, t.vertex3)};
  PixelPoint p[8];
  const int n = ToPixelPolygon(v, 3, p);
  PaintPolygon(painter, p, n, surfaces, r.outline, r.fill);
}

// The pixels of mask (bit dx + 4 dy of the box at left, top) inside the clip box.
template <class Sink>
void PaintMask(Sink& sink, std::uint32_t mask, std::int64_t left, std::int64_t top,
               const std::int64_t (&clip)[4]) {
  for (; mask != 0; mask &= mask - 1) {
    const int b = std::countr_zero(mask);
    const std::int64_t x = left + (b & 3), y = top + (b >> 2);
    if (x >= clip[0] && y >= clip[1] && x <= clip[2] && y <= clip[3]) sink.Dot(y, x);
  }
}

// The lanes of four pixels whose bits are set in a row of a mask.
struct RowLanes {
  PixelLanes lanes[16];
  RowLanes() {
    for (int bits = 0; bits < 16; ++bits)
      for (int k = 0; k < 4; ++k) lanes[bits][k] = (bits >> k & 1) != 0 ? -1 : 0;
  }
};

// Both masks of a small triangle whose box lies whole in the band, with four pixels from
// left stored a row at a time: each pixel of a row takes the outline's colour, the fill's or
// keeps its own, so one blend a row does what a store a pixel would.
void PaintMaskRows(const PixelTarget& band, const SmallTriangleMasks& m, std::int64_t left,
                   std::int64_t top, std::uint32_t outline, std::uint32_t fill, bool surfaces) {
  static const RowLanes rows;
  const PixelLanes line = PixelLanes{} + static_cast<std::int32_t>(outline);
  const PixelLanes inside = PixelLanes{} + static_cast<std::int32_t>(fill);
  for (int row = 0; row < kSmallBox; ++row) {
    const unsigned o = (m.outline >> (4 * row)) & 15u, f = surfaces ? (m.fill >> (4 * row)) & 15u : 0u;
    if ((o | f) == 0) continue;
    std::uint32_t* at = band.pixels + (top + row) * band.stride + left;
    PixelLanes old;
    std::memcpy(&old, at, sizeof old);
    const PixelLanes lo = rows.lanes[o], lf = rows.lanes[f];
    const PixelLanes now = (line & lo) | (inside & lf) | (old & ~(lo | lf));
    std::memcpy(at, &now, sizeof now);
  }
}

// A triangle of whole pixels. One whose corners fit a box of 4 x 4 pixels takes its pixels
// from the table of small triangles (its outline and fill masks are disjoint, so their order
// does not matter).
template <class Painter>
void PaintTriangle(const Painter& painter, const SmallTriangleMasks* small,
                   const PixelTriangle& r, bool surfaces) {
  const auto [top, bottom] = std::minmax({r.y[0], r.y[1], r.y[2]});
  const auto [left, right] = std::minmax({r.x[0], r.x[1], r.x[2]});
  std::int64_t clip[4] = {left, top, right, bottom};
  if (!Visible(painter, clip[0], clip[1], clip[2], clip[3])) return;
  if (right - left < kSmallBox && bottom - top < kSmallBox) {
    const std::int32_t dx[3] = {r.x[0] - left, r.x[1] - left, r.x[2] - left};
    const std::int32_t dy[3] = {r.y[0] - top, r.y[1] - top, r.y[2] - top};
    const SmallTriangleMasks& m = small[SmallTriangleIndex(dx, dy)];
    const PixelTarget& band = painter.Band();
    if (Painter::kRowStores && clip[0] == left && clip[1] == top && clip[2] == right &&
        clip[3] == bottom && left + kSmallBox <= band.x1 && top + kSmallBox <= band.y1) {
      PaintMaskRows(band, m, left, top, r.outline, r.fill, surfaces);
      return;
    }
    auto line = painter.Sink(r.outline);
    PaintMask(line, m.outline, left, top, clip);
    if (!surfaces) return;
    auto inside = painter.Sink(r.fill);
    PaintMask(inside, m.fill, left, top, clip);
    return;
  }
  const PixelPoint p[3] = {{r.x[0], r.y[0]}, {r.x[1], r.y[1]}, {r.x[2], r.y[2]}};
  PaintPolygon(painter, p, 3, surfaces, r.outline, r.fill);
}

template <class Painter>
void PaintTriangleRecord(const Painter& painter, const ModelStore& store, const ViewState& view,
                         const SmallTriangleMasks* small, const PixelTriangle& r, bool surfaces) {
  if (r.x[0] == kWideTriangle)
    PaintWideTriangle(painter, store, view, r, surfaces);
  else
    PaintTriangle(painter, small, r, surfaces);
}

template <class Painter>
void PaintDisc(const Painter& painter, const PixelDisc& d, EllipseShapes& shapes) {
  std::int64_t x0 = std::min(d.x1, d.x2), y0 = std::min(d.y1, d.y2);
  std::int64_t x1 = std::max(d.x1, d.x2), y1 = std::max(d.y1, d.y2);
  if (!Visible(painter, x0, y0, x1, y1)) return;
  auto sink = painter.Sink(d.color);
  CoverDisc(painter.Band(), d.x1, d.y1, d.x2, d.y2, &shapes, sink);
}


// Whether a disc is the one met just before it in the band's pass: painting the same disc
// again right after itself changes no pixel, in either order. (A model read from STL has six
// points a place, and after the depth sort the six stand side by side.)
class RepeatedDisc {
 public:
  bool operator()(const PixelDisc& d) {
    const bool same = seen_ && std::memcmp(&last_, &d, sizeof d) == 0;
    last_ = d;
    seen_ = true;
    return same;
  }

 private:
  PixelDisc last_{};
  bool seen_ = false;
};

// Piece by piece, the strip's records and then the piece's rest (see strip_lists.h), from
// the first to the last or from the last to the first.
template <class Record, class Paint>
void InOrderOf(const StripLists<Record>& lists, std::size_t strip, Paint paint) {
  for (std::size_t c = 0; c < lists.pieces(); ++c)
    for (const std::vector<Record>* list : {&lists.List(c, strip), &lists.Rest(c)})
      for (const Record& r : *list) paint(r);
}
template <class Record, class Paint>
void InReverseOf(const StripLists<Record>& lists, std::size_t strip, const BandCover& cover,
                 Paint paint) {
  for (std::size_t c = lists.pieces(); c-- > 0;)
    for (const std::vector<Record>* list : {&lists.Rest(c), &lists.List(c, strip)})
      for (std::size_t k = list->size(); k-- > 0 && !cover.Done();) paint((*list)[k]);
}

}  // namespace

void PaintTrianglesReversed(const ModelStore& store, const ViewState& view, BandCover& cover,
                            const TriangleLists& lists, std::size_t strip) {
  const Reversed painter{cover};
  const bool surfaces = view.DisplayType == 3;
  const SmallTriangleMasks* small = SmallTriangleTable();
  InReverseOf(lists, strip, cover, [&](const PixelTriangle& r) {
    PaintTriangleRecord(painter, store, view, small, r, surfaces);
  });
}

void DrawTrianglesInOrder(const ModelStore& store, const ViewState& view, const PixelTarget& band,
                          const TriangleLists& lists, std::size_t strip) {
  const InOrder painter{band};
  const bool surfaces = view.DisplayType == 3;
  const SmallTriangleMasks* small = SmallTriangleTable();
  InOrderOf(lists, strip, [&](const PixelTriangle& r) {
    PaintTriangleRecord(painter, store, view, small, r, surfaces);
  });
}

void PaintDiscsReversed(BandCover& cover, const DiscLists& lists, std::size_t strip,
                        EllipseShapes& shapes) {
  const Reversed painter{cover};
  RepeatedDisc repeated;
  InReverseOf(lists, strip, cover, [&](const PixelDisc& d) {
    if (!repeated(d)) PaintDisc(painter, d, shapes);
  });
}

void DrawDiscsInOrder(const PixelTarget& band, const DiscLists& lists, std::size_t strip,
                      EllipseShapes& shapes) {
  const InOrder painter{band};
  RepeatedDisc repeated;
  InOrderOf(lists, strip, [&](const PixelDisc& d) {
    if (!repeated(d)) PaintDisc(painter, d, shapes);
  });
}

}  // namespace veltra
