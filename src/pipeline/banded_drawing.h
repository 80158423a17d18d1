#pragma once
// DrawModel on a RasterSurface with the picture cut into horizontal bands drawn side by side.
// Each band draws every primitive that reaches it, in drawing order, so painter's order holds
// in every pixel and the picture is the one the Surface calls would give.
#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/frame_coords.h"
#include "pipeline/raster_surface.h"

namespace veltra {

// Draws the points or triangles of the current mode; the surface is already cleared.
// In lines and surfaces modes the corners come from coords when it is given: the packed copy
// of the frame that has just set the point records, holding the same values.
void DrawBanded(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                const FrameCoords* coords = nullptr);

// DrawModel, with the corners from coords as above when the surface is a RasterSurface.
void DrawFrame(const ModelStore& store, const ViewState& view, Surface& surface,
               const FrameCoords* coords);

}  // namespace veltra
