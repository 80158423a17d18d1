#pragma once
// DrawModel on a RasterSurface with the picture cut into horizontal bands drawn side by side.
// Each band draws every primitive that reaches it, in drawing order, so painter's order holds
// in every pixel and the picture is the one the Surface calls would give.
#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/raster_surface.h"

namespace veltra {

// Draws the points or triangles of the current mode; the surface is already cleared.
void DrawBanded(const ModelStore& store, const ViewState& view, RasterSurface& surface);

}  // namespace veltra
