#pragma once
// The depth-tested drawing of a frame. Every primitive covers exactly the pixels the painter's
// drawing gives it (its pixels come from the same fill, outline and disc rules, and a small
// triangle's from the same table, see depth_pixels.h), and each of its pixels gets a depth key,
// interpolated linearly in screen space: the working z under the parallel projection, 1 / the
// distance from the eye under the perspective (so the interpolation is exact there too), the
// centre's key for a disc. Larger keys are nearer.
//
// A pixel's key is known to within a tolerance: the key's spread over one pixel of its
// triangle (never more than the triangle's own range) plus a share of the keys' size for
// rounding (see DepthShare): under the parallel projection one for the whole frame, under the
// perspective each primitive's own. Fragments whose keys, each widened by its tolerance, overlap count as a
// tie, and a tie goes as painter's order takes it: to the primitive drawn later, and within a
// triangle to its outline. So each pixel shows the last-drawn of the fragments that reach the
// front (key + tolerance >= the largest key - tolerance among all of them). That depends on
// the set of fragments alone, not on the order they arrive in, except among tied fragments;
// drawn in drawing order it needs one front value per pixel: a fragment reaching the front
// takes the pixel and pushes the front to its own key - tolerance.
//
// A primitive whose key is not a number never reaches the front and is not drawn.
//
// The triangles are drawn from the frame's draw list (draw_list.h) with each record's corner
// keys beside it (depth_list.h), in bands on the worker threads like the painter's drawing;
// each band clears its rows of the front and draws every primitive that reaches them.
#include <cstddef>

#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/depth/depth_memory.h"
#include "pipeline/raster/raster_surface.h"

namespace veltra {

struct FrameMemory;

// The frame in the current display mode drawn with the depth test onto target, each band
// clearing its rows first: in points mode from DrawPoints, in lines and surfaces modes from
// memory's draw list and the keys beside it (see DepthTestsTriangles).
void DrawDepthTested(const ModelStore& store, const ViewState& view, RasterSurface& target,
                     FrameMemory& memory);

// Points mode's overdraw map: the paints of memory.depth.paints (which must be begun at the
// target's size) counted in bands, a disc's copies (depth_memory.h) each counting. With the
// depth test only the pixels it lets through count (and the picture is drawn as
// DrawDepthTested draws it), else every pixel of every disc.
void CountDiscs(const ModelStore& store, const ViewState& view, RasterSurface& target,
                FrameMemory& memory);

// For a frame drawn again one primitive at a time (the replay): the share of the tolerance
// (the frame's from the model's points under the parallel projection), and the whole picture
// cleared, front and all.
void BeginDepthTested(const ModelStore& store, const ViewState& view, RasterSurface& target,
                      FrameMemory& memory);
// Then element index of Triangles (lines and surfaces modes) or of DrawPoints (points mode),
// drawn as the frame draws it, depth-tested onto target; false when the frame does not draw
// it (a culled triangle).
bool DrawOneDepthTested(const ModelStore& store, const ViewState& view, RasterSurface& target,
                        FrameMemory& memory, std::size_t index);

}  // namespace veltra
