#pragma once
// Shading by the angle to the viewer: with the Shading switch on in surfaces mode, each filled
// triangle's colour (its own or its gradient colour) is scaled by 0.25 + 0.75 |cos t|, t the
// angle between its normal, as the culling pass forms it from the working coordinates, and
// the viewing direction (0, 0, 1). Faces turned to the viewer keep their colour, faces seen
// edge-on keep a quarter of it; outlines keep theirs.
#include <cstdint>

#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/bands/draw_list.h"
#include "pipeline/drawing/frame_memory.h"

namespace veltra {

// The view shades filled triangles.
bool ShadesSurfaces(const ViewState& view);

// The colour value with each channel scaled by 0.25 + 0.75 |n.z| / |n|, rounded halves to
// even; a normal of no length or not a number counts as seen edge-on.
std::int32_t ShadedColor(std::int32_t color, const Vertex3& normal);

// The fill of triangle t with this normal: its plain fill shaded, or as it is where the style
// does not draw the triangle (culled).
inline std::int32_t ShadedFillOf(const TriangleStyle& style, const ModelTriangle& t,
                                 const Vertex3& normal) {
  const std::int32_t plain = style.plainFill(t);
  return style.drawn(t) ? ShadedColor(plain, normal) : plain;
}

// A redraw without the frame before it: memory.shadedFills[j] := the shaded fill of triangle j, for every triangle, when the view
// shades; emptied otherwise. The corners come from memory.coords.xyz, which then holds every
// point's working coordinates (see PrepareLaboratory). A frame makes the same fills on its
// way, from the normals of its pass over the triangles.
void PrepareShading(const ModelStore& store, const ViewState& view, FrameMemory& memory);

// StyleOf(view) with the shaded fills that PrepareShading left for these triangles, if any.
TriangleStyle FrameStyleOf(const ModelStore& store, const ViewState& view,
                           const FrameMemory& memory);

}  // namespace veltra
