#include "pipeline/geometry/rotation.h"

namespace veltra {
namespace {

template <class Step>
void TurnAll(ModelStore& store, const float& angle, Step step) {
  const Turn t = TurnOf(angle);
  for (std::size_t i = 1; i < store.Points.size(); ++i) step(store.Points[i], t);
}

}  // namespace

void RotateAroundX(ModelStore& store, const float& angle) { TurnAll(store, angle, TurnAboutX); }
void RotateAroundY(ModelStore& store, const float& angle) { TurnAll(store, angle, TurnAboutY); }
void RotateAroundZ(ModelStore& store, const float& angle) { TurnAll(store, angle, TurnAboutZ); }

}  // namespace veltra
