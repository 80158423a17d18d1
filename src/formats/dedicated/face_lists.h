#pragma once
// Faces given as lists of vertex numbers (from 0) become triangles of a plain mesh: a face as
// a fan from its first corner, a triangle strip (PLY "tristrips", restarting at -1) as every
// third index of each run. Faces that name a vertex the file does not have are left out and
// counted in the mesh's tally.
#include <cstdint>
#include <span>

#include "formats/dedicated/plain_mesh.h"

namespace veltra {

class FaceLists {
 public:
  // `vertices`: how many vertices the file states; indices from 0 to vertices - 1 are good.
  FaceLists(PlainMesh& mesh, std::int64_t vertices) : mesh_(mesh), vertices_(vertices) {}

  void Fan(std::span<const std::int64_t> corners);
  void Strips(std::span<const std::int64_t> indices);

 private:
  void Add(std::int64_t a, std::int64_t b, std::int64_t c);

  PlainMesh& mesh_;
  const std::int64_t vertices_;
};

}  // namespace veltra
