/*
 * Derives one projection rule from the model and the view, then writes screen positions into the
 * point records the display type selects.
 */
#include "pipeline/geometry/projection.h"

#include <algorithm>
#include <cmath>

namespace veltra {

ProjectionRule ProjectionRuleOf(const ModelStore& store, const ViewState& view) {
  ProjectionRule rule;
  rule.yUp = store.YUp;
  const double pov = view.POV;
  if (view.Projection == 1 && std::isfinite(pov) && pov > 0) {
    rule.perspective = true;
    rule.pov = pov;
    // At POV 500 this is 5, so a point at z = 498 divides by 5, not 2.
    rule.nearest = pov / 100;
  }
  return rule;
}

void ProjectToScreen(ModelStore& store, const ViewState& view) {
  const ProjectionRule rule = ProjectionRuleOf(store, view);
  std::vector<ModelPoint>& target = view.DisplayType == 1 ? store.DrawPoints : store.Points.Changing();
  // Stays within DrawPoints when that is the shorter array.
  const std::size_t n = std::min(store.Points.size(), target.size());
  for (std::size_t i = 1; i < n; ++i) {
    ModelPoint& p = target[i];
    const SurfacePoint s = Project(rule, p.x, p.y, p.z);
    p.screenX = s.x;
    p.screenY = s.y;
  }
}

}  // namespace veltra
