#pragma once
// A mesh as the dedicated readers give it, before the model is built from it: the file's
// vertices in the file's order, and triangles that index them.
#include <cstdint>
#include <vector>

#include "formats/face_tally.h"

namespace veltra {

struct PlainMesh {
  std::vector<float> xyz;             // three coordinates a vertex
  std::vector<std::int32_t> corners;  // three vertex numbers (from 0) a triangle
  FaceTally tally;

  std::uint64_t Bytes() const { return xyz.size() * sizeof(float) + corners.size() * sizeof(std::int32_t); }
};

}  // namespace veltra
