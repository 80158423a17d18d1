#pragma once
// One rotation step of a point. The rotation routines and the fused frame pass share these,
// so both round every coordinate at the same place.
#include <cmath>
#include <cstdint>

#include "model/model_records.h"

namespace veltra {

// Sine and cosine of one call's angle, worked out once for every point.
struct Turn {
  double c = 1;
  double s = 0;
};
inline Turn TurnOf(const float& angle) {
  return {std::cos(static_cast<double>(angle)), std::sin(static_cast<double>(angle))};
}

inline void TurnAboutX(ModelPoint& p, const Turn& t) {
  const double y = p.y, z = p.z;
  p.y = static_cast<float>(t.c * y - t.s * z);
  p.z = static_cast<float>(t.s * y + t.c * z);
}
inline void TurnAboutY(ModelPoint& p, const Turn& t) {
  const double x = p.x, z = p.z;
  p.x = static_cast<float>(t.c * x + t.s * z);
  p.z = static_cast<float>(t.c * z - t.s * x);
}
inline void TurnAboutZ(ModelPoint& p, const Turn& t) {
  const double x = p.x, y = p.y;
  p.x = static_cast<float>(t.c * x - t.s * y);
  p.y = static_cast<float>(t.s * x + t.c * y);
}

}  // namespace veltra
