#include <algorithm>
#include <cmath>

#include "model/model_store.h"

namespace veltra {
namespace {

void SetWorking(ModelStore& store, std::size_t i, float x, float y, float z) {
  ModelPoint& p = store.Points[i];
  p.x = x;
  p.y = y;
  p.z = z;
  if (i < store.DrawPoints.size()) {
    ModelPoint& d = store.DrawPoints[i];
    d.x = x;
    d.y = y;
    d.z = z;
  }
}

float Midpoint(float a, float b) {
  return static_cast<float>((static_cast<double>(a) + b) / 2);
}

// min(w, h) / (2 * radius) * 0.9, the bounding sphere spanning 90 % of the shorter side.
float FitScale(float radius, int width, int height) {
  const int side = std::min(width, height);
  // A model with every point at its centre has no size to fit: it keeps its own scale and
  // shows as a point at the centre. A graphic area without pixels (a window shrunk to
  // nothing) has no size to fit into: the model shows centred at its own size until the next
  // layout rather than collapsing to a point or, for a negative size, turning inside out.
  if (radius == 0 || side <= 0) return 1;
  return static_cast<float>(static_cast<double>(side) / (2.0 * radius) * 0.9);
}

}  // namespace

void ResetModel(ModelStore& store) {
  const std::int32_t n = store.PointCount();
  for (std::size_t i = 1; i <= static_cast<std::size_t>(std::max(n, 0)); ++i) {
    const ModelPoint& p = store.Points[i];
    SetWorking(store, i, p.srcX, p.srcY, p.srcZ);
  }
}

void ScaleToFit(ModelStore& store, int width, int height) {
  const std::int32_t n = store.PointCount();
  if (n < 1) return;
  const std::size_t last = static_cast<std::size_t>(n);
  const ModelExtents& e = store.Extents;
  const float cx = Midpoint(e.minX, e.maxX);
  const float cy = Midpoint(e.minY, e.maxY);
  const float cz = Midpoint(e.minZ, e.maxZ);

  float radius = 0;
  for (std::size_t i = 1; i <= last; ++i) {
    const ModelPoint& p = store.Points[i];
    const float x = p.srcX - cx;
    const float y = p.srcY - cy;
    const float z = p.srcZ - cz;
    SetWorking(store, i, x, y, z);
    const double xd = x, yd = y, zd = z;
    const float d = static_cast<float>(std::sqrt(xd * xd + yd * yd + zd * zd));
    if (std::fabs(d) > radius) radius = std::fabs(d);
  }
  store.ModelRadius = radius;

  const double s = FitScale(radius, width, height);
  for (std::size_t i = 1; i <= last; ++i) {
    const ModelPoint& p = store.Points[i];
    SetWorking(store, i, static_cast<float>(s * p.x), static_cast<float>(s * p.y),
               static_cast<float>(s * p.z));
  }
}

}  // namespace veltra
