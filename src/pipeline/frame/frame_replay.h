#pragma once
// The frame drawn again one primitive at a time in its drawing order, over the picture, so
// that painter's order can be watched at work. It draws exactly the primitives the frame
// draws, with the same pixels and colours (culled triangles are skipped and not counted); with
// Depth Test on a raster surface every primitive goes through the depth test, so both ways
// the replay ends on the frame's own picture. The model must not change in between.
#include <cstdint>

#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/drawing/frame_memory.h"
#include "pipeline/raster/surface.h"

namespace veltra {

struct ReplayCursor {
  std::size_t next = 1;     // the element of Triangles or DrawPoints to look at next
  std::int64_t shown = 0;   // primitives drawn so far
};

// How many primitives the frame draws: the points in points mode, the triangles not culled in
// lines and surfaces modes, none in any other.
std::int64_t ReplayLength(const ModelStore& store, const ViewState& view);

// Clears the surface (and the depth test's buffers) and shows it; the cursor starts anew.
void BeginReplay(const ModelStore& store, const ViewState& view, Surface& surface,
                 FrameMemory& memory, ReplayCursor& cursor);

// Draws the next primitives until count of them have been drawn (or none is left), then
// shows the picture.
void ReplayUpTo(const ModelStore& store, const ViewState& view, Surface& surface,
                FrameMemory& memory, ReplayCursor& cursor, std::int64_t count);

}  // namespace veltra
