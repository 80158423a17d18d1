#pragma once
// The coordinates of every point as the first pass of a frame leaves them, packed: the later
// passes of the same frame read a triangle's corners from here instead of from the 40-byte
// point records, which after a depth sort lie anywhere in a much larger array. Element 0 is
// the origin, read for any index outside 1..N, as for the records. The frame keeps x, y, z
// alone (the screen position is their projection); a drawing without the frame before it
// packs the screen positions the records hold.
#include <cstdint>
#include <vector>

#include "model/model_store.h"
#include "pipeline/raster/surface.h"

namespace veltra {

struct FrameCoords {
  // N + 1: the slots of the arrays in use (the frame fills xyz, a drawing alone screen).
  std::size_t size = 0;
  std::vector<Vertex3> xyz;
  // screenX, screenY: kept apart from xyz, the drawing's reads stay within a smaller array.
  std::vector<SurfacePoint> screen;

  std::size_t Slot(std::int32_t index) const {
    return index >= 1 && static_cast<std::size_t>(index) < size ? static_cast<std::size_t>(index)
                                                                : 0;
  }
};

}  // namespace veltra
