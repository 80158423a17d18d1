#pragma once
// DrawModel on a RasterSurface with the picture cut into horizontal bands drawn side by side.
// Each band paints every primitive that reaches it, in reverse drawing order, each pixel
// taking the first colour that reaches it (band_cover.h): painter's order holds in every pixel
// and the picture is the one the Surface calls would give.
#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/drawing/frame_memory.h"
#include "pipeline/geometry/frame_coords.h"
#include "pipeline/raster/raster_surface.h"

namespace veltra {

// The draw list of the current mode in memory (discs in points mode, triangles in lines and
// surfaces), made from the store as it is: what a drawing without a frame before it paints.
// The frame makes the same list itself on its way.
void PrepareDrawList(const ModelStore& store, const ViewState& view, FrameMemory& memory);

// Clears the surface and paints memory's draw list for the current mode (see PrepareDrawList).
void DrawBanded(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                FrameMemory& memory);

// coords.screen := screenX, screenY of every point of Points (element 0 the origin), packed
// in one pass in point order, so the triangles' scattered reads land in an array a fifth the
// size of the records.
void PackScreenCoords(const ModelStore& store, FrameCoords& coords);

// DrawModel. On a RasterSurface the picture is painted in bands from memory's draw list when
// prepared says the frame has just made it, from a list made anew otherwise.
void DrawFrame(const ModelStore& store, const ViewState& view, Surface& surface,
               FrameMemory& memory, bool prepared);

}  // namespace veltra
