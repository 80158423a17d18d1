/*
 * Turns the stored points in place about one axis; each call starts from the last one's rounded
 * result, so the order of calls matters.
 */
#include "pipeline/geometry/rotation.h"

namespace veltra {
namespace {

template <class Step>
void TurnAll(ModelStore& store, const float& angle, Step step) {
  // The angle is read once, before any point changes.
  const Turn t = TurnOf(angle);
  std::vector<ModelPoint>& points = store.Points.Changing();
  for (std::size_t i = 1; i < points.size(); ++i) step(points[i], t);
}

}  // namespace

void RotateAroundX(ModelStore& store, const float& angle) { TurnAll(store, angle, TurnAboutX<ModelPoint>); }
void RotateAroundY(ModelStore& store, const float& angle) { TurnAll(store, angle, TurnAboutY<ModelPoint>); }
void RotateAroundZ(ModelStore& store, const float& angle) { TurnAll(store, angle, TurnAboutZ<ModelPoint>); }

}  // namespace veltra
