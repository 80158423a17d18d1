#pragma once
// One band of the picture painted from the frame's draw list: in reverse drawing order
// through a BandCover (each pixel keeps the first colour that reaches it, and primitives over
// painted-through tiles are skipped), or in drawing order with plain stores. Both give the
// picture the primitives drawn one by one in drawing order give; the reverse order pays where
// most primitives are hidden behind nearer ones, the forward one where few are.
#include <cstddef>
#include <vector>

#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/bands/band_cover.h"
#include "pipeline/bands/draw_list.h"
#include "pipeline/bands/strip_lists.h"
#include "pipeline/raster/ellipse_shapes.h"
#include "pipeline/raster/raster_primitives.h"

namespace veltra {

using TriangleLists = StripLists<PixelTriangle>;
using DiscLists = StripLists<PixelDisc>;

// Each paints the records of one strip of the lists (the only one, or the band's own), piece
// by piece; the painter's band lies within that strip's rows.

// The cover's band, begun, from the last triangle to the first.
void PaintTrianglesReversed(const ModelStore& store, const ViewState& view, BandCover& cover,
                            const TriangleLists& lists, std::size_t strip);
// The band, already cleared, from the first triangle to the last.
void DrawTrianglesInOrder(const ModelStore& store, const ViewState& view, const PixelTarget& band,
                          const TriangleLists& lists, std::size_t strip);

void PaintDiscsReversed(BandCover& cover, const DiscLists& lists, std::size_t strip,
                        EllipseShapes& shapes);
void DrawDiscsInOrder(const PixelTarget& band, const DiscLists& lists, std::size_t strip,
                      EllipseShapes& shapes);

}  // namespace veltra
