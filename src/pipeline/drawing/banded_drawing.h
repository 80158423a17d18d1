#pragma once
// DrawModel on a RasterSurface with the picture cut into horizontal bands drawn side by side.
// Each band paints every primitive that reaches it, in reverse drawing order, each pixel
// taking the first colour that reaches it (band_cover.h): painter's order holds in every pixel
// and the picture is the one the Surface calls would give.
#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/bands/pixel_corners.h"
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

// How many strips a draw list of a picture of `height` rows is cut into (see strip_lists.h)
// when made from `items` records: one for a small list, one thread, or with the depth test's
// keys beside it (they follow the records of a piece in order).
std::size_t DrawListStrips(int height, std::size_t items, bool keyed);

// Whether memory's draw list for the current mode can be painted on a picture of `height`
// rows: its strips were cut for those rows, or it has none.
bool DrawListFits(const FrameMemory& memory, const ViewState& view, int height);

// corners := the whole-pixel corner of every point's screen position, the view's centre
// added (element 0 the centre's), in one pass in point order.
void PackPixelCorners(const ModelStore& store, const ViewState& view, PixelCorners& corners);

// DrawModel. On a RasterSurface the picture is painted in bands from memory's draw list when
// prepared says the frame has just made it, from a list made anew otherwise.
void DrawFrame(const ModelStore& store, const ViewState& view, Surface& surface,
               FrameMemory& memory, bool prepared);

}  // namespace veltra
