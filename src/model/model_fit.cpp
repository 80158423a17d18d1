#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "model/model_store.h"
#include "model/parallel_chunks.h"
#include "model/point_extents.h"

namespace veltra {
namespace {

// Points per thread at the least.
constexpr std::size_t kGrain = 1 << 15;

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

constexpr float kNoPlace = std::numeric_limits<float>::quiet_NaN();

bool SourceHasPlace(const ModelPoint& p) { return HasPlace(p.srcX, p.srcY, p.srcZ); }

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

// Working coordinates of points 1..last-1 := sources less the centre; returns the largest
// distance from the centre. Each chunk finds the radius of its points, and the chunks' radii
// give the same largest value in any order as one pass does. A point without a place gets
// NaN, which every later step (scale, turn, zoom, pan, projection) keeps, and which the
// drawing passes over.
float CentreAndMeasure(ModelStore& store, std::size_t last, float cx, float cy, float cz) {
  const std::size_t chunks = ChunkCount(last - 1, kGrain);
  std::vector<float> radii(chunks, 0.0f);
  RunChunks(chunks, [&](std::size_t k) {
    float radius = 0;
    for (std::size_t i = ChunkStart(1, last, chunks, k), end = ChunkStart(1, last, chunks, k + 1); i < end; ++i) {
      const ModelPoint& p = store.Points[i];
      if (!SourceHasPlace(p)) {
        SetWorking(store, i, kNoPlace, kNoPlace, kNoPlace);
        continue;
      }
      const float x = p.srcX - cx;
      const float y = p.srcY - cy;
      const float z = p.srcZ - cz;
      SetWorking(store, i, x, y, z);
      const double xd = x, yd = y, zd = z;
      const float d = static_cast<float>(std::sqrt(xd * xd + yd * yd + zd * zd));
      if (std::fabs(d) > radius) radius = std::fabs(d);
    }
    radii[k] = radius;
  });
  float radius = 0;
  for (const float r : radii)
    if (r > radius) radius = r;
  return radius;
}

}  // namespace

void ResetModel(ModelStore& store) {
  const std::int32_t n = store.PointCount();
  for (std::size_t i = 1; i <= static_cast<std::size_t>(std::max(n, 0)); ++i) {
    const ModelPoint& p = store.Points[i];
    if (SourceHasPlace(p))
      SetWorking(store, i, p.srcX, p.srcY, p.srcZ);
    else
      SetWorking(store, i, kNoPlace, kNoPlace, kNoPlace);
  }
}

void ScaleToFit(ModelStore& store, int width, int height) {
  const std::int32_t n = store.PointCount();
  if (n < 1) return;
  const std::size_t last = static_cast<std::size_t>(n) + 1;
  const ModelExtents& e = store.Extents;
  const float radius = CentreAndMeasure(store, last, Midpoint(e.minX, e.maxX),
                                        Midpoint(e.minY, e.maxY), Midpoint(e.minZ, e.maxZ));
  store.ModelRadius = radius;
  const double s = FitScale(radius, width, height);
  ForEachChunk(1, last, kGrain, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const ModelPoint& p = store.Points[i];
      SetWorking(store, i, static_cast<float>(s * p.x), static_cast<float>(s * p.y),
                 static_cast<float>(s * p.z));
    }
  });
}

}  // namespace veltra
