#pragma once
// The picture of a frame on a raster surface as the laboratory's switches ask for it: painter's
// order (the banded drawing), or the depth-tested drawing with Depth Test on; with Painter's
// errors on, the other of the two is drawn alongside and every pixel where they disagree is
// painted magenta over the one shown.
#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/drawing/frame_memory.h"
#include "pipeline/raster/raster_surface.h"

namespace veltra {

// Before the drawing: what the switches need that the frame has not made. A redraw without
// the frame before it (packed false) packs the points' working coordinates when the depth
// test or shading reads them, then makes the shaded fills; after a frame nothing is left.
void PrepareLaboratory(const ModelStore& store, const ViewState& view, FrameMemory& memory,
                       bool packed);
// coords.xyz := the working coordinates of every point, element 0 the origin.
void PackWorkingCoords(const ModelStore& store, FrameCoords& coords);

// Draws onto surface from memory's draw list (see DrawBanded and DrawDepthTested, whose bands
// clear their rows; in no display mode the surface is already cleared). The number of
// differing pixels goes to memory.stats.
void DrawPicture(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                 FrameMemory& memory);

// The end of the drawing: its time and the primitives it was given, when measuring.
void EndDrawingStats(FrameStats& stats, const ModelStore& store, const ViewState& view);

}  // namespace veltra
