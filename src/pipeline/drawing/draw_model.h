#pragma once
// Drawing the model as its points and triangles stand, without turning or sorting it.
#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/bands/draw_list.h"
#include "pipeline/drawing/frame_memory.h"
#include "pipeline/raster/surface.h"

namespace veltra {

// DrawModel one primitive at a time through the Surface interface, triangles in the style
// given.
void DrawModelThrough(const ModelStore& store, const ViewState& view, Surface& surface,
                      const TriangleStyle& style);

// Clears, draws the model in the current display mode and shows the picture.
void DrawModel(const ModelStore& store, const ViewState& view, Surface& surface,
               FrameMemory& memory);

}  // namespace veltra
