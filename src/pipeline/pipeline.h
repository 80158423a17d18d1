#pragma once
// One frame: rotation (full pipeline only), depth order, culling, projection, drawing.
#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/surface.h"

namespace veltra {

// A full frame with one rotation step by angle about every enabled axis.
void RunPipeline(ModelStore& store, const ViewState& view, Surface& surface, const float& angle);
// The same frame without rotation.
void RunShortPipeline(ModelStore& store, const ViewState& view, Surface& surface);

void RotateAroundX(ModelStore& store, const float& angle);
void RotateAroundY(ModelStore& store, const float& angle);
void RotateAroundZ(ModelStore& store, const float& angle);

// Clears, draws the model in the current display mode and shows the picture.
void DrawModel(const ModelStore& store, const ViewState& view, Surface& surface);

}  // namespace veltra
