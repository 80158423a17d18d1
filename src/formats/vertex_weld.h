#pragma once
// Vertices at exactly the same place (bit for bit) become one point.
#include <cstdint>
#include <vector>

namespace veltra {

struct Welded {
  std::vector<std::int32_t> pointOf;  // vertex i (from 0) -> its point (from 1)
  std::int32_t points = 0;            // the points there are, 1..points
};

// `xyz` holds three coordinates per vertex. Points are numbered in the order of their first
// vertex, so a file whose vertices are all apart keeps its order.
Welded WeldVertices(const std::vector<float>& xyz);

}  // namespace veltra
