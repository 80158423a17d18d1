#pragma once
// Projection of the working coordinates to screen coordinates relative to the centre of the
// graphic area.
//
// With Projection off it is the parallel projection: screenX := x, screenY := y.
// With Projection = 1 and POV a positive number, the eye sits at z = POV on the z axis looking
// towards -z and a point projects to x * POV / (POV - z), y * POV / (POV - z): the plane z = 0
// keeps its size, nearer points grow, farther ones shrink. The distance POV - z is held at
// no less than POV / 100, so a point at or behind the eye (z >= POV) or within a hundredth of
// POV of it projects as if it lay on that near plane, enlarged at most 100 times, and nothing
// is divided by zero; a result beyond the range of a 4-byte real is held at its largest finite
// value. With POV zero, negative or not a number there is no eye in front of the model and the
// projection stays parallel.
//
// A model whose y runs up the screen (ModelStore::YUp, an STL file) has its screen y turned
// round after either projection: screenY := -y, or -y * POV / (POV - z).
#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/raster/surface.h"

namespace veltra {

// screenX, screenY of every point 1..N: of DrawPoints in points mode, of Points otherwise.
void ProjectToScreen(ModelStore& store, const ViewState& view);

// The projection as a per-frame rule, fixed once from the model and the view.
struct ProjectionRule {
  bool perspective = false;
  double pov = 0;
  double nearest = 0;
  bool yUp = false;
};
ProjectionRule ProjectionRuleOf(const ModelStore& store, const ViewState& view);

inline float HoldFinite(double v) {
  constexpr double kMax = 3.4028234663852886e38;  // the largest finite 4-byte real
  if (v > kMax) return static_cast<float>(kMax);
  if (v < -kMax) return static_cast<float>(-kMax);
  return static_cast<float>(v);
}

inline SurfacePoint Project(const ProjectionRule& rule, float x, float y, float z) {
  const float shownY = rule.yUp ? -y : y;
  if (!rule.perspective) return {x, shownY};
  double d = rule.pov - static_cast<double>(z);
  if (!(d >= rule.nearest)) d = rule.nearest;
  return {HoldFinite(static_cast<double>(x) * rule.pov / d),
          HoldFinite(static_cast<double>(shownY) * rule.pov / d)};
}

}  // namespace veltra
