#pragma once
// Lengths of the listing's lines, measured before they are written so that threads can write
// their pieces straight to their places. Measuring goes over every point of a large model,
// so it is kept to a few comparisons per point.
#include <cstddef>

#include "model/listing_numbers.h"
#include "model/model_records.h"

namespace veltra {

// A point's line: CRLF, x with the mask "00", a space, y, a space, z.
inline std::size_t PointLineLength(const ModelPoint& p) {
  return 4 + MaskedWholeLength(p.x) + MaskedWholeLength(p.y) + MaskedWholeLength(p.z);
}

// The sum of PointLineLength over points[0..count).
std::size_t PointLinesLength(const ModelPoint* points, std::size_t count);

}  // namespace veltra
