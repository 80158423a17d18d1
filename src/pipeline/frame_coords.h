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
  std::vector<Vertex3> xyz;  // may be left empty when only the drawing needs the copy
  // screenX, screenY: kept apart from xyz, the drawing's reads stay within a smaller array.
  std::vector<SurfacePoint> screen;

  std::size_t Slot(std::int32_t index) const {
    return index >= 1 && static_cast<std::size_t>(index) < screen.size()
               ? static_cast<std::size_t>(index)
               : 0;
  }
};

}  // namespace veltra
