#pragma once
// Ellipses handed to sinks (pixel_sinks.h): the rows of the plain rule, from the cache of
// shapes where one is given. CoverEllipse gives the outline ring and the fill to two sinks;
// CoverDisc gives a disc of one colour, one span a row.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "pipeline/raster/ellipse_shapes.h"
#include "pipeline/raster/pixel_sinks.h"
#include "pipeline/raster/raster_primitives.h"

namespace veltra {
namespace raster {

// The rows of the box (x1, y1)-(x2, y2) (x1 <= x2, y1 <= y2) inside the target, and where
// they come from; false when the box misses the target.
struct EllipseRows {
  std::int64_t x1, y1, from, to;
  const std::vector<EllipseRow>* cached;  // rows 0..y2 - y1, or null: worked out row by row
  std::int64_t x2, y2;

  EllipseRow Row(std::int64_t y) const {
    if (cached != nullptr) {
      EllipseRow r = (*cached)[static_cast<std::size_t>(y - y1)];
      r.l += x1, r.il += x1, r.ir += x1, r.r += x1;
      return r;
    }
    return EllipseRowOf(x1, y1, x2, y2, y);
  }
};

inline bool EllipseRowsOf(const PixelTarget& t, std::int64_t x1, std::int64_t y1,
                          std::int64_t x2, std::int64_t y2, EllipseShapes* shapes,
                          EllipseRows& rows) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x2 < t.x0 || x1 >= t.x1 || y2 < t.y0 || y1 >= t.y1) return false;
  const bool small = x2 - x1 <= EllipseShapes::kSide && y2 - y1 <= EllipseShapes::kSide;
  rows = {x1, y1, std::max<std::int64_t>(y1, t.y0), std::min<std::int64_t>(y2, t.y1 - 1),
          shapes != nullptr && small ? &shapes->RowsOf(x2 - x1, y2 - y1) : nullptr, x2, y2};
  return true;
}

// Pixels first..last of row y, cut to the target's columns.
template <class Sink>
void CutSpan(const PixelTarget& t, std::int64_t y, std::int64_t first, std::int64_t last,
             Sink& sink) {
  first = std::max<std::int64_t>(first, t.x0);
  last = std::min<std::int64_t>(last, t.x1 - 1);
  if (first <= last) sink.Span(y, first, last);
}

}  // namespace raster

// The ellipse inscribed in the box of whole pixels, corners included: its ring of pixels
// touching the outside to outline, the rest to fill.
template <class OutlineSink, class FillSink>
void CoverEllipse(const PixelTarget& t, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                  std::int64_t y2, EllipseShapes* shapes, OutlineSink& outline, FillSink& fill) {
  raster::EllipseRows rows;
  if (!raster::EllipseRowsOf(t, x1, y1, x2, y2, shapes, rows)) return;
  for (std::int64_t y = rows.from; y <= rows.to; ++y) {
    const EllipseRow r = rows.Row(y);
    if (!r.any) continue;
    raster::CutSpan(t, y, r.l, r.il - 1, outline);
    raster::CutSpan(t, y, r.il, r.ir, fill);
    raster::CutSpan(t, y, r.ir + 1, r.r, outline);
  }
}

// The same ellipse with ring and fill alike: the disc every point of a points frame is.
template <class Sink>
void CoverDisc(const PixelTarget& t, std::int64_t x1, std::int64_t y1, std::int64_t x2,
               std::int64_t y2, EllipseShapes* shapes, Sink& sink) {
  raster::EllipseRows rows;
  if (!raster::EllipseRowsOf(t, x1, y1, x2, y2, shapes, rows)) return;
  for (std::int64_t y = rows.from; y <= rows.to; ++y) {
    const EllipseRow r = rows.Row(y);
    if (r.any) raster::CutSpan(t, y, r.l, r.r, sink);
  }
}

}  // namespace veltra
