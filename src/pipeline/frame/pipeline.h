#pragma once
// One frame: rotation (full pipeline only), depth order, culling, projection, drawing.
#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/drawing/draw_model.h"
#include "pipeline/drawing/frame_memory.h"
#include "pipeline/geometry/rotation.h"
#include "pipeline/raster/surface.h"

namespace veltra {

// Every frame works in memory the caller owns (see FrameMemory) and expects the store as the
// build protocol leaves it: Points 0..N (or empty), and DrawPoints empty or of the same size
// (DrawPointsInStep); a frame in points mode gives DrawPoints the size of Points.

// A full frame with one rotation step by angle about every enabled axis.
void RunPipeline(ModelStore& store, const ViewState& view, Surface& surface, const float& angle,
                 FrameMemory& memory);
// The same frame without rotation.
void RunShortPipeline(ModelStore& store, const ViewState& view, Surface& surface,
                      FrameMemory& memory);

// RotateAroundX by aboutX, RunShortPipeline, RotateAroundY by aboutY, RunShortPipeline, as
// one frame: the first picture would be replaced before any screen showed it, so it is not
// drawn; the model, the picture shown and everything the next frame starts from are those
// of the two frames.
void RunDragPipeline(ModelStore& store, const ViewState& view, Surface& surface,
                     const float& aboutX, const float& aboutY, FrameMemory& memory);

void RotateAroundX(ModelStore& store, const float& angle);
void RotateAroundY(ModelStore& store, const float& angle);
void RotateAroundZ(ModelStore& store, const float& angle);

}  // namespace veltra
