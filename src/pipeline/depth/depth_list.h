#pragma once
// The depth test's part of the frame's draw list: beside each triangle record of
// FrameMemory::triangleLists, the depth keys of its three corners, made where the corners are
// read anyway (the frame's pass over the triangles, or the making of a drawing's list), so
// the depth-tested drawing reads no point again. See depth_raster.h for what the keys are.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "model/model_records.h"
#include "model/view_state.h"
#include "pipeline/bands/draw_list.h"
#include "pipeline/geometry/projection.h"

namespace veltra {

// Whether the drawing of this view depth-tests the triangles (with the depth test on, or for
// the map of painter's errors) and so wants their keys beside the draw list.
inline bool DepthTestsTriangles(const ViewState& view) {
  return (view.DisplayType == 2 || view.DisplayType == 3) &&
         (view.DepthTest != 0 || view.PainterErrors != 0);
}

// The depth key of a working z: z itself, or 1 / the distance from the eye as the
// perspective holds it.
inline float KeyOf(const ProjectionRule& rule, float z) {
  if (!rule.perspective) return z;
  double d = rule.pov - static_cast<double>(z);
  if (!(d >= rule.nearest)) d = rule.nearest;
  return static_cast<float>(1.0 / d);
}

struct CornerKeys {
  float k[3];
};

// A triangle's corner slot with its keys (and its shaded fill when the frame shades), as the
// frame's pass over the triangles leaves them for the depth test instead of the slot alone:
// the move of the records then reads them all at one place.
struct DepthCorner {
  CornerSlot slot;
  CornerKeys keys;
  std::int32_t fill;
};

inline float LargestFinite(float most, float key) {
  return std::isfinite(key) ? std::max(most, std::fabs(key)) : most;
}

// The keys of one list of the draw list, record for record, and the largest finite size of
// their lowest and highest keys (for the frame's share of the tolerance).
struct DepthKeyList {
  std::vector<CornerKeys> keys;
  float largest = 0;

  void Clear() {
    keys.clear();
    largest = 0;
  }
  void Add(const CornerKeys& c) {
    keys.push_back(c);
    largest = LargestFinite(LargestFinite(largest, std::min({c.k[0], c.k[1], c.k[2]})),
                            std::max({c.k[0], c.k[1], c.k[2]}));
  }
};

// The keys of a drawn triangle with working coordinates a, b, c, its corners v on the screen
// and its slot. One that the guard clips to nothing is drawn by no pixel: its keys are then
// not numbers, so that they count for nothing (the drawing works such a triangle out again).
inline CornerKeys CornerKeysOf(const ProjectionRule& rule, const Vertex3& a, const Vertex3& b,
                               const Vertex3& c, const CornerSlot& slot,
                               const SurfacePoint (&v)[3]) {
  if (slot.x[0] == kCornerMark && slot.y[0] != 0) {
    PixelPoint p[8];
    if (ToPixelPolygon(v, 3, p) == 0) {
      const float none = std::numeric_limits<float>::quiet_NaN();
      return {{none, none, none}};
    }
  }
  return {{KeyOf(rule, a.z), KeyOf(rule, b.z), KeyOf(rule, c.z)}};
}

}  // namespace veltra
