#pragma once
// The culled faces: with culling on in surfaces mode, the triangles the culling pass removed
// shown in one fixed dark grey behind the front faces, so one sees what culling decided. The
// picture is drawn as ever; then every pixel that a culled face covers and no drawn primitive
// does takes the grey. What the frame counts (culled, drawn) does not change.
#include <cstdint>

#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/frame_memory.h"
#include "pipeline/raster_surface.h"

namespace veltra {

// The colour of a culled face: dark grey (red in the low byte).
inline constexpr std::int32_t kCulledFaceColor = 0x404040;

// Adds the culled faces to the picture on surface, which the frame has drawn; nothing unless
// culling is on in surfaces mode.
void AddCulledFaces(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                    FrameMemory& memory);

}  // namespace veltra
