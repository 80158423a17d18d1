#pragma once
// A model file may hold coordinates that are no finite number: a NaN, or an infinity from a
// number too large for a 4-byte real. Such a point has no place in the picture, and neither
// has a triangle that uses it; a model read from a file leaves both out, so that everything
// else (the fit, the depth order, every display mode and laboratory view, the counts and the
// listing) is exactly what the same file without them gives.
#include <cstdint>

#include "model/model_store.h"

namespace veltra {

struct LeftOut {
  std::int64_t points = 0;
  std::int64_t triangles = 0;
};

// Removes, from a store a build has just finished, the points
// without a place and the triangles that name one of them; the others keep their order and
// are numbered anew, the end markers and the listing (or what is kept for it) follow, and
// DrawPoints is left empty for the next points frame to make.
// Extents, centres and colours stay: the build counted neither for them. Does nothing when
// every point has a place (PointsWithoutPlace 0).
LeftOut LeaveOutPointsWithoutPlace(ModelStore& store);

}  // namespace veltra
