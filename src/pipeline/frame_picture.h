#pragma once
// The picture of a frame on a raster surface as the laboratory's switches ask for it: painter's
// order (the banded drawing), or the depth-tested drawing with Depth Test on; with Painter's
// errors on, the other of the two is drawn alongside and every pixel where they disagree is
// painted magenta over the one shown.
#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/frame_memory.h"
#include "pipeline/raster_surface.h"

namespace veltra {

// Draws onto surface, already cleared, with the corners in memory.coords.screen (see
// DrawBanded); fresh says memory.coords.xyz holds this frame's working coordinates. The
// number of differing pixels goes to memory.stats.
void DrawPicture(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                 FrameMemory& memory, bool fresh);

// The end of the drawing: its time and the primitives it was given, when measuring.
void EndDrawingStats(FrameStats& stats, const ModelStore& store, const ViewState& view);

}  // namespace veltra
