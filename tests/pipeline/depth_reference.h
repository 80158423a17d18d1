#pragma once
// The depth-tested drawing in its plainest form, kept as the yardstick for the frame's: each
// primitive drawn with the surface's own pixel functions into a buffer of stamps, then the
// pixels of its box carrying its stamps depth-tested one by one, one band, one thread, the
// records worked out from the model's points.
#include <cstdint>
#include <vector>

#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/bands/draw_list.h"
#include "pipeline/raster/raster_surface.h"

namespace veltra::testing {

// The key plane of a triangle of whole-pixel corners x, y with corner keys k, as the plain
// drawing works it out: k0, dx, dy (in single precision), lowest, highest, tolerance.
struct ReferencePlane {
  float k0, dx, dy, lowest, highest, tolerance;
};
ReferencePlane ReferenceKeyPlane(const std::int32_t x[3], const std::int32_t y[3],
                                 const double k[3]);

// The frame in the current display mode drawn with the depth test onto target, which is
// already cleared; triangles in the style given (lines and surfaces modes). With paints, the
// overdraw map's counts too: per pixel of the picture, how many primitives the test let in;
// with front, the front it leaves.
void ReferenceDepthTested(const ModelStore& store, const ViewState& view,
                          const TriangleStyle& style, RasterSurface& target,
                          std::vector<std::uint32_t>* paints = nullptr,
                          std::vector<float>* front = nullptr);

}  // namespace veltra::testing
