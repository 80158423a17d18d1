#pragma once
// Two of the laboratory's views of a frame on a raster surface.
//
// The overdraw map: instead of the picture, how many primitives painted each pixel in this
// frame, on a fixed scale from dark blue (1) through green and yellow to white (16 and more),
// black where nothing painted. In painter's order every primitive drawn counts in each of its
// pixels; with the depth test on, only where the test let it through, so the two can be
// compared. Its totals go to memory.stats for the status bar.
//
// The culled faces: with culling on in surfaces mode, the triangles the culling pass removed
// shown in one fixed dark grey behind the front faces, so one sees what culling decided. The
// picture is drawn as ever; then every pixel that a culled face covers and no drawn primitive
// does takes the grey. What the frame counts (culled, drawn) does not change.
#include <cstdint>

#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/drawing/frame_memory.h"
#include "pipeline/raster/raster_surface.h"

namespace veltra {

// The colour value (red in the low byte) of a pixel painted this many times.
std::int32_t OverdrawColor(std::uint32_t paints);

// Counts the frame's primitives over the surface's pixels and paints the map onto it; the
// frame's draw list and projection must be as the frame left them.
void DrawOverdrawMap(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                     FrameMemory& memory);

// The colour of a culled face: dark grey (red in the low byte).
inline constexpr std::int32_t kCulledFaceColor = 0x404040;

// Adds the culled faces to the picture on surface, which the frame has drawn; nothing unless
// culling is on in surfaces mode.
void AddCulledFaces(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                    FrameMemory& memory);

}  // namespace veltra
