#include <cmath>
#include <vector>

#include "model/model_store.h"
#include "model/parallel_chunks.h"

namespace veltra {
namespace {

constexpr std::size_t kGrain = 1 << 16;

float CenterZ(const ModelStore& store, const ModelTriangle& t) {
  // Summed in double, vertex 2 first; only the mean is rounded to a float.
  const double sum = static_cast<double>(VertexAt(store, t.vertex2).z) +
                     VertexAt(store, t.vertex1).z + VertexAt(store, t.vertex3).z;
  return static_cast<float>(sum / 3);
}

// The range of the centres of one chunk that are numbers.
struct Range {
  bool any = false;
  float max = 0, min = 0;
  void Add(float v) {
    if (std::isnan(v)) return;
    if (!any) {
      any = true;
      max = min = v;
      return;
    }
    if (max < v) max = v;
    if (min > v) min = v;
  }
};

}  // namespace

void ComputePointExtents(ModelStore& store) {
  const std::int32_t n = store.PointCount();
  if (n < 1) {
    store.Extents = {};
    return;
  }
  const ModelPoint& p1 = store.Points[1];
  ModelExtents e{p1.srcX, p1.srcX, p1.srcY, p1.srcY, p1.srcZ, p1.srcZ};
  for (std::size_t i = 2; i <= static_cast<std::size_t>(n); ++i) {
    const ModelPoint& p = store.Points[i];
    if (e.maxX < p.srcX) e.maxX = p.srcX;
    if (e.minX > p.srcX) e.minX = p.srcX;
    if (e.maxY < p.srcY) e.maxY = p.srcY;
    if (e.minY > p.srcY) e.minY = p.srcY;
    if (e.maxZ < p.srcZ) e.maxZ = p.srcZ;
    if (e.minZ > p.srcZ) e.minZ = p.srcZ;
  }
  store.Extents = e;
}

void ComputeTriangleExtents(ModelStore& store) {
  const std::int32_t m = store.TriangleCount();
  if (m < 1) {
    store.TriangleZMax = 0;
    store.TriangleZMin = 0;
    return;
  }
  const std::size_t last = static_cast<std::size_t>(m) + 1;
  const std::size_t chunks = ChunkCount(last - 1, kGrain);
  std::vector<Range> ranges(chunks);
  RunChunks(chunks, [&](std::size_t k) {
    const std::size_t end = ChunkStart(1, last, chunks, k + 1);
    Range r;
    for (std::size_t j = ChunkStart(1, last, chunks, k); j < end; ++j) {
      ModelTriangle& t = store.Triangles[j];
      t.centerZ = CenterZ(store, t);
      r.Add(t.centerZ);
    }
    ranges[k] = r;
  });
  // Both bounds start at triangle 1's centre and only a comparison that succeeds moves them:
  // a NaN there holds both bounds, a NaN later on is passed over.
  const float first = store.Triangles[1].centerZ;
  float zMax = first, zMin = first;
  for (const Range& r : ranges) {
    if (!r.any) continue;
    if (zMax < r.max) zMax = r.max;
    if (zMin > r.min) zMin = r.min;
  }
  store.TriangleZMax = zMax;
  store.TriangleZMin = zMin;
}

}  // namespace veltra
