#pragma once
// Backface culling: every triangle gets a facing value, N.z * POV rounded; in surfaces mode
// with culling on only triangles with facing > 0 are drawn.
#include <cmath>
#include <cstdint>

#include "model/model_store.h"
#include "model/view_state.h"
#include "text/rounding.h"

namespace veltra {

// For every triangle: ComputeTriangleNormal, then facing := ComputeFacing.
void CullBackfaces(ModelStore& store, const ViewState& view);
// The normal (P2 - P1) x (P3 - P1) of triangle j into x, y, z of element 0 of Points. A
// vertex outside 1..N reads as the origin; with no Points array there is nowhere to put it.
void ComputeTriangleNormal(ModelStore& store, const std::int32_t& j);
// The normal in element 0 of Points dotted with (0, 0, POV), rounded (halves to even) and
// clamped to the 32-bit range so its sign stays right; 0 when there is no element 0.
std::int32_t ComputeFacing(const ModelStore& store, const ViewState& view);

// (P2 - P1) x (P3 - P1) with every difference and product rounded as the culling pass does.
inline Vertex3 NormalOf(const Vertex3& p1, const Vertex3& p2, const Vertex3& p3) {
  auto diff = [](float u, float v) {
    return static_cast<float>(static_cast<double>(u) - static_cast<double>(v));
  };
  const double ax = diff(p2.x, p1.x), ay = diff(p2.y, p1.y), az = diff(p2.z, p1.z);
  const double bx = diff(p3.x, p1.x), by = diff(p3.y, p1.y), bz = diff(p3.z, p1.z);
  return {static_cast<float>(ay * bz - az * by), static_cast<float>(az * bx - ax * bz),
          static_cast<float>(ax * by - ay * bx)};
}

inline Vertex3 TriangleNormal(const ModelStore& store, const ModelTriangle& t) {
  return NormalOf(VertexAt(store, t.vertex1), VertexAt(store, t.vertex2),
                  VertexAt(store, t.vertex3));
}

// RoundToInt32 without a call, for the frame's pass over every triangle: within the 32-bit
// range, adding and taking away 1.5 * 2^52 leaves no fraction bits, so the sum rounds to a
// whole number (an exact half to the even one, 1.5 * 2^52 being even), as std::nearbyint does.
inline std::int32_t RoundFacing(double v) {
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
  if (!(v > -2147483648.0)) return std::isnan(v) ? 0 : INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<std::int32_t>((v + kShift) - kShift);
}

// N . (0, 0, POV) as the culling pass forms it, every term included: an infinite x or y of the
// normal makes the sum undefined, which rounds to 0 (culled).
inline std::int32_t FacingOf(const Vertex3& n, float pov) {
  const double dot = static_cast<double>(n.x) * 0.0 + static_cast<double>(n.y) * 0.0 +
                     static_cast<double>(n.z) * static_cast<double>(pov);
  return RoundFacing(dot);
}

}  // namespace veltra
