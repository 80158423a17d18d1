#pragma once
// The overdraw map: instead of the picture, how many primitives painted each pixel in this
// frame, on a fixed scale from dark blue (1) through green and yellow to white (16 and more),
// black where nothing painted. In painter's order every primitive drawn counts in each of its
// pixels; with the depth test on, only where the test let it through, so the two can be
// compared. Its totals go to memory.stats for the status bar.
#include <cstdint>

#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/frame_memory.h"
#include "pipeline/raster_surface.h"

namespace veltra {

// The colour value (red in the low byte) of a pixel painted this many times.
std::int32_t OverdrawColor(std::uint32_t paints);

// Counts the frame's primitives over the surface's pixels and paints the map onto it; the
// frame's draw list and projection must be as the frame left them.
void DrawOverdrawMap(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                     FrameMemory& memory);

}  // namespace veltra
