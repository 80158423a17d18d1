#pragma once
// The frame as RunPipeline and RunShortPipeline run it: the same stages with the same
// roundings, fused and split over threads. Rotation and projection share one pass over the
// points (two points at a time); depth, facing, the shaded fill (from the normal facing
// reads) and the corners in whole pixels share one pass over the triangles before the sort
// (the coordinates do not change in between, so every value is the one the separate stages
// would give); the depth quicksort runs on packed
// (key, index) words and moves each record once, making the draw list on the way; the
// picture is then painted in bands from that list. The scratch normal in element 0 of Points
// ends as that of the last triangle in the final order, as the culling pass leaves it.
#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/drawing/frame_memory.h"
#include "pipeline/geometry/rotation.h"
#include "pipeline/raster/surface.h"

namespace veltra {

// The turns of a frame's first pass: about X, then Y, then Z where asked, each by its own
// angle, every point through the same roundings as the rotation routines one after another.
// twoFrames: the frame stands for two short frames, one after the turn about X and one after
// the turn about Y (a drag about both axes); the first picture would never be seen, so only
// the depth order it would leave is made, for the second sort to start from.
struct FrameTurns {
  bool x = false, y = false, z = false;
  Turn aboutX, aboutY, aboutZ;
  bool twoFrames = false;
};
// RunPipeline's turns: by angle about every enabled axis.
FrameTurns TurnsOf(const ViewState& view, const float& angle);

// Steps 1 to 6 of a frame with the turns given (none for a short frame), leaving the model
// exactly as the stages one after the other would, and memory holding the frame's draw list
// for the current mode (see PrepareDrawList) and, shaded, the triangles' shaded fills (see
// PrepareShading). DrawPoints is empty or the size of Points; in points mode the frame makes
// it the size of Points.
void RunFrameGeometry(ModelStore& store, const ViewState& view, const FrameTurns& turns,
                      FrameMemory& memory);

}  // namespace veltra
