#pragma once
// The depth-tested drawing's records (see depth_raster.h): each primitive the frame draws, in
// whole pixels, with its colours and its key plane, worked out from the model's points: for a
// frame drawn again one primitive at a time, and for the triangles the guard clips. Internal
// to depth_raster.cpp.
#include <cstdint>
#include <vector>

#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/bands/draw_list.h"
#include "pipeline/depth/depth_list.h"
#include "pipeline/depth/depth_memory.h"
#include "pipeline/geometry/projection.h"

namespace veltra {

// Where the corners of a frame's triangles are: the screen positions and working z of the
// model's points, as the frame leaves them.
struct Corners {
  const ModelStore& store;
  const ViewState& view;
  ProjectionRule rule;

  SurfacePoint At(std::int32_t v) const { return CornerOf(store, view, v); }
  float Key(std::int32_t v) const { return KeyOf(rule, VertexAt(store, v).z); }
};

// The record of triangle j; false when the frame does not draw it or its corners are not all
// finite. A triangle the guard clips keeps its number (see DepthTriangle).
bool DepthTriangleOf(const Corners& corners, const TriangleStyle& style, std::size_t j,
                     DepthTriangle& r);
// The record of element i of DrawPoints; false when its box is not finite.
bool DepthDiscOf(const ProjectionRule& rule, const ViewState& view, const ModelPoint& point,
                 DepthDisc& disc);

// The largest finite size of a key among the records of triangles [begin, end), for the
// frame's share of the tolerance.
float LargestTriangleKey(const Corners& corners, const TriangleStyle& style, std::size_t begin,
                         std::size_t end);
// The records of DrawPoints [begin, end) into out, a run of the same disc as one record of its
// copies; returns the same of theirs.
float PrepareDiscs(const ModelStore& store, const ViewState& view, std::size_t begin,
                   std::size_t end, std::vector<DepthDisc>& out);

}  // namespace veltra
