#pragma once
// The depth-tested drawing's records (see depth_raster.h): each primitive the frame draws, in
// whole pixels, with its colours and its key plane. Internal to depth_raster.cpp.
#include <cstdint>
#include <vector>

#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/depth_raster.h"
#include "pipeline/draw_list.h"
#include "pipeline/frame_coords.h"
#include "pipeline/projection.h"

namespace veltra {

// The depth key of a working z: z itself, or 1 / the distance from the eye as the
// perspective holds it.
inline float KeyOf(const ProjectionRule& rule, float z) {
  if (!rule.perspective) return z;
  double d = rule.pov - static_cast<double>(z);
  if (!(d >= rule.nearest)) d = rule.nearest;
  return static_cast<float>(1.0 / d);
}

// Where the corners of a frame's triangles are: their packed screen positions (relative to
// the centre), and their keys from the packed working z when given, else from Points.
struct Corners {
  const ModelStore& store;
  const ViewState& view;
  const FrameCoords& coords;
  ProjectionRule rule;
  const Vertex3* xyz;

  SurfacePoint At(std::int32_t v) const {
    const SurfacePoint s = coords.screen[coords.Slot(v)];
    return {static_cast<float>(static_cast<double>(view.GraphicCentreX) + s.x),
            static_cast<float>(static_cast<double>(view.GraphicCentreY) + s.y)};
  }
  float Key(std::int32_t v) const {
    return KeyOf(rule, xyz != nullptr ? xyz[coords.Slot(v)].z : VertexAt(store, v).z);
  }
};

// The record of triangle j; false when the frame does not draw it or its corners are not all
// finite. A triangle the guard clips keeps its number (see DepthTriangle).
bool DepthTriangleOf(const Corners& corners, const TriangleStyle& style, std::size_t j,
                     DepthTriangle& r);
// The record of element i of DrawPoints; false when its box is not finite.
bool DepthDiscOf(const ProjectionRule& rule, const ViewState& view, const ModelPoint& point,
                 DepthDisc& disc);

// The records of triangles [begin, end) or of DrawPoints [begin, end) into out; each returns
// the largest finite size of a key among its records, for the frame's share of the tolerance.
float PrepareTriangles(const Corners& corners, const TriangleStyle& style, std::size_t begin,
                       std::size_t end, std::vector<DepthTriangle>& out);
float PrepareDiscs(const ModelStore& store, const ViewState& view, std::size_t begin,
                   std::size_t end, std::vector<DepthDisc>& out);

}  // namespace veltra
