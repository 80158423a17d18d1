#pragma once
// Lengths of the listing's lines, measured before they are written so that threads can write
// their pieces straight to their places. Measuring goes over every point of a large model,
// so it is kept to a few comparisons per point.
#include <cstddef>

#include "model/listing_numbers.h"
#include "model/model_records.h"
#include "model/point_extents.h"

namespace veltra {

// The three coordinates a listing line shows: working x, y, z, or the sources beside them.
inline const float* ListedXyz(const ModelPoint& p, PointCoordinates which) {
  return which == PointCoordinates::Working ? &p.x : &p.srcX;
}

// A point's line: CRLF, x with the mask "00", a space, y, a space, z.
inline std::size_t PointLineLength(const ModelPoint& p, PointCoordinates which) {
  const float* xyz = ListedXyz(p, which);
  return 4 + MaskedWholeLength(xyz[0]) + MaskedWholeLength(xyz[1]) + MaskedWholeLength(xyz[2]);
}

// The sum of PointLineLength over points[0..count).
std::size_t PointLinesLength(const ModelPoint* points, std::size_t count, PointCoordinates which);

}  // namespace veltra
