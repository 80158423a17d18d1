#pragma once
#include <cmath>
#include <cstdint>

#include "model/model_store.h"

namespace veltra {

enum class PointCoordinates { Working, Source };

// A point whose three coordinates are finite numbers has a place in the picture; one with a
// NaN or an infinity has none: it counts for no extent and no fit, and its triangles are not
// drawn.
inline bool HasPlace(float x, float y, float z) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

struct PointBounds {
  ModelExtents extents;
  std::int64_t withoutPlace = 0;  // points 1..N that have no place
};

// The range of the chosen coordinates over the points 1..N that have a place, all zero when
// none has; and how many have none.
PointBounds MeasurePoints(const ModelStore& store, PointCoordinates which);

}  // namespace veltra
