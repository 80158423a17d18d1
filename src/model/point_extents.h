#pragma once
#include "model/model_store.h"

namespace veltra {

enum class PointCoordinates { Working, Source };

// The range of the chosen coordinates over points 1..N, all zero without points.
ModelExtents PointExtents(const ModelStore& store, PointCoordinates which);

}  // namespace veltra
