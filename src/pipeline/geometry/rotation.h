#pragma once
// One rotation step of a point. The rotation routines and the fused frame pass share these,
// so both round every coordinate at the same place.
#include <cmath>
#include <cstdint>

#include "model/model_records.h"
#include "model/model_store.h"

namespace veltra {

// One rotation step by angle of every point of the model about one axis.
void RotateAroundX(ModelStore& store, const float& angle);
void RotateAroundY(ModelStore& store, const float& angle);
void RotateAroundZ(ModelStore& store, const float& angle);

// Sine and cosine of one call's angle, worked out once for every point.
struct Turn {
  double c = 1;
  double s = 0;
};
inline Turn TurnOf(const float& angle) {
  return {std::cos(static_cast<double>(angle)), std::sin(static_cast<double>(angle))};
}

// Of a point record or a frame's working coordinates (anything with x, y, z).
template <class Point>
inline void TurnAboutX(Point& p, const Turn& t) {
  const double y = p.y, z = p.z;
  p.y = static_cast<float>(t.c * y - t.s * z);
  p.z = static_cast<float>(t.s * y + t.c * z);
}
template <class Point>
inline void TurnAboutY(Point& p, const Turn& t) {
  const double x = p.x, z = p.z;
  p.x = static_cast<float>(t.c * x + t.s * z);
  p.z = static_cast<float>(t.c * z - t.s * x);
}
template <class Point>
inline void TurnAboutZ(Point& p, const Turn& t) {
  const double x = p.x, y = p.y;
  p.x = static_cast<float>(t.c * x - t.s * y);
  p.y = static_cast<float>(t.s * x + t.c * y);
}

// Two points at once: lane by lane the arithmetic of the turns above, each lane holding one
// point's coordinate widened from its 4-byte real, and every result rounded back to one, so
// both lanes end with the values the one-point turns give.
using DoublePair = double __attribute__((vector_size(16)));
using FloatPair = float __attribute__((vector_size(8)));

struct PointPair {
  DoublePair x, y, z;
};

inline DoublePair ToFloats(DoublePair v) {
  return __builtin_convertvector(__builtin_convertvector(v, FloatPair), DoublePair);
}

inline void TurnPairAboutX(PointPair& p, const Turn& t) {
  const DoublePair y = p.y, z = p.z;
  p.y = ToFloats(t.c * y - t.s * z);
  p.z = ToFloats(t.s * y + t.c * z);
}
inline void TurnPairAboutY(PointPair& p, const Turn& t) {
  const DoublePair x = p.x, z = p.z;
  p.x = ToFloats(t.c * x + t.s * z);
  p.z = ToFloats(t.c * z - t.s * x);
}
inline void TurnPairAboutZ(PointPair& p, const Turn& t) {
  const DoublePair x = p.x, y = p.y;
  p.x = ToFloats(t.c * x - t.s * y);
  p.y = ToFloats(t.s * x + t.c * y);
}

}  // namespace veltra
