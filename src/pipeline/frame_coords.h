#pragma once
// The coordinates of every point as the first pass of a frame leaves them, packed: the later
// passes of the same frame read a triangle's corners from here instead of from the 40-byte
// point records, which after a depth sort lie anywhere in a much larger array. Element 0 is
// the origin, read for any index outside 1..N, as for the records.
#include <cstdint>
#include <vector>

#include "model/model_store.h"
#include "pipeline/surface.h"

namespace veltra {

struct FrameCoords {
  std::vector<Vertex3> xyz;
  // Only with a perspective; the parallel projection's screen position is x, y of xyz.
  std::vector<SurfacePoint> screen;
  bool perspective = false;

  std::size_t Slot(std::int32_t index) const {
    return index >= 1 && static_cast<std::size_t>(index) < xyz.size()
               ? static_cast<std::size_t>(index)
               : 0;
  }
  SurfacePoint ScreenAt(std::size_t slot) const {
    if (perspective) return screen[slot];
    return {xyz[slot].x, xyz[slot].y};
  }
};

}  // namespace veltra
