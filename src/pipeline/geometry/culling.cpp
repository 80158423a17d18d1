/*
 * Gives each triangle its facing value by way of element 0 of Points: ComputeTriangleNormal writes
 * the normal there and ComputeFacing reads it back. The two must run in that order for each
 * triangle, and the last triangle's normal stays in element 0 afterwards.
 */
#include "pipeline/geometry/culling.h"

namespace veltra {

void ComputeTriangleNormal(ModelStore& store, const std::int32_t& j) {
  if (store.Points.empty() || j < 0 || j > store.TriangleCount()) return;
  const Vertex3 n = TriangleNormal(store, store.Triangles[static_cast<std::size_t>(j)]);
  ModelPoint& scratch = store.Points[0];
  scratch.x = n.x;
  scratch.y = n.y;
  scratch.z = n.z;
}

std::int32_t ComputeFacing(const ModelStore& store, const ViewState& view) {
  if (store.Points.empty()) return 0;
  const ModelPoint& n = store.Points[0];
  // A small positive product can still round to 0: a normal z of 0.25 with POV 1 gives 0, which is
  // not drawn under culling.
  return FacingOf({n.x, n.y, n.z}, view.POV);
}

void CullBackfaces(ModelStore& store, const ViewState& view) {
  const std::int32_t m = store.TriangleCount();
  if (m < 1) return;
  if (store.Points.empty()) {
    // No points: every vertex is the origin and every normal is zero.
    for (std::int32_t j = 1; j <= m; ++j) store.Triangles[static_cast<std::size_t>(j)].facing = 0;
    return;
  }
  for (std::int32_t j = 1; j <= m; ++j) {
    ComputeTriangleNormal(store, j);
    store.Triangles[static_cast<std::size_t>(j)].facing =
        static_cast<float>(ComputeFacing(store, view));
  }
}

}  // namespace veltra
