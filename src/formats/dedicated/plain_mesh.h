#pragma once
// A mesh as the dedicated readers give it, before the model is built from it: the file's
// vertices in the file's order, and triangles that index them.
#include <cstdint>
#include <vector>

#include "formats/dedicated/face_tally.h"

namespace veltra {

// Items a dedicated reader reads between two looks at the progress: a power of two, so the
// look costs a test of low bits.
inline constexpr std::int64_t kItemsPerLook = std::int64_t{1} << 16;

struct PlainMesh {
  std::vector<float> xyz;             // three coordinates a vertex
  std::vector<std::int32_t> corners;  // three vertex numbers (from 0) a triangle
  FaceTally tally;

  std::uint64_t Bytes() const { return xyz.size() * sizeof(float) + corners.size() * sizeof(std::int32_t); }
};

}  // namespace veltra
