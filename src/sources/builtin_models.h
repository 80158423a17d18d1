#pragma once
#include "model/model_store.h"

namespace veltra {

// The cube: 8 points at +-50, 12 triangles whose normals point inwards.
void CreateCube(ModelStore& store);
// The sphere: radius 100, 20 rings of 20 points and the two poles, 800 triangles whose
// normals point outwards.
void CreateSphere(ModelStore& store);

}  // namespace veltra
