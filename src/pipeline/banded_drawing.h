#pragma once
// DrawModel on a RasterSurface with the picture cut into horizontal bands drawn side by side.
// Each band draws every primitive that reaches it, in drawing order, so painter's order holds
// in every pixel and the picture is the one the Surface calls would give.
#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/frame_coords.h"
#include "pipeline/frame_memory.h"
#include "pipeline/raster_surface.h"

namespace veltra {

// Draws the points or triangles of the current mode; the surface is already cleared. In lines
// and surfaces modes the corners come from memory.coords.screen, which must hold the screen
// position of every point (as the frame's first pass or PackScreenCoords leaves it).
void DrawBanded(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                FrameMemory& memory);

// coords.screen := screenX, screenY of every point of Points (element 0 the origin), packed
// in one pass in point order, so the triangles' scattered reads land in an array a fifth the
// size of the records.
void PackScreenCoords(const ModelStore& store, FrameCoords& coords);

// DrawModel. On a RasterSurface the picture is drawn in bands, with the corners from
// memory.coords when packed says the frame has just set them, packed anew otherwise.
void DrawFrame(const ModelStore& store, const ViewState& view, Surface& surface,
               FrameMemory& memory, bool packed);

}  // namespace veltra
