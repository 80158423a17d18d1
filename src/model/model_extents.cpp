/*
 * Finds the smallest and largest coordinates of the points and the range of the triangles' mean z,
 * which the colouring and fitting code reads from the store. Both passes work alike: each chunk
 * gathers a range of its own, and once the chunks are done the ranges are merged in one loop. The
 * triangle pass also stores each mean in centerZ, taken from the vertices' z at the time of the
 * call.
 */
#include <array>
#include <vector>

#include "model/model_store.h"
#include "model/parallel_chunks.h"
#include "model/point_extents.h"
#include "model/value_range.h"

namespace veltra {
namespace {

constexpr std::size_t kGrain = 1 << 16;

// Vertices with z 1, 2 and 4 sum to 7 and give about 2.3333.
float CenterZ(const ModelStore& store, const ModelTriangle& t) {
  // Summed in double, vertex 2 first; only the mean is rounded to a float.
  const double sum = static_cast<double>(VertexAt(store, t.vertex2).z) +
                     VertexAt(store, t.vertex1).z + VertexAt(store, t.vertex3).z;
  return static_cast<float>(sum / 3);
}

std::array<float, 3> Coordinates(const ModelPoint& p, PointCoordinates which) {
  if (which == PointCoordinates::Working) return {p.x, p.y, p.z};
  return {p.srcX, p.srcY, p.srcZ};
}

}  // namespace

ModelExtents PointExtents(const ModelStore& store, PointCoordinates which) {
  const std::int32_t n = store.PointCount();
  if (n < 1) return {};
  const std::size_t last = static_cast<std::size_t>(n) + 1;
  const std::size_t chunks = ChunkCount(last - 1, kGrain);
  // One slot per chunk: a chunk writes only its own slot, so no lock is needed.
  std::vector<std::array<ValueRange, 3>> ranges(chunks);
  RunChunks(chunks, [&](std::size_t k) {
    std::array<ValueRange, 3> r;
    for (std::size_t i = ChunkStart(1, last, chunks, k), end = ChunkStart(1, last, chunks, k + 1);
         i < end; ++i) {
      const std::array<float, 3> c = Coordinates(store.Points[i], which);
      for (std::size_t axis = 0; axis < 3; ++axis) r[axis].Add(c[axis]);
    }
    ranges[k] = r;
  });
  // Starting from a real point rather than from zero keeps a model lying wholly between z 5 and 9
  // from reporting a minimum of 0.
  const std::array<float, 3> first = Coordinates(store.Points[1], which);
  std::array<float, 3> max = first, min = first;
  for (const auto& r : ranges)
    for (std::size_t axis = 0; axis < 3; ++axis) Widen(max[axis], min[axis], r[axis]);
  return {max[0], min[0], max[1], min[1], max[2], min[2]};
}

void ComputePointExtents(ModelStore& store) {
  store.Extents = PointExtents(store, PointCoordinates::Source);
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
  std::vector<ValueRange> ranges(chunks);
  RunChunks(chunks, [&](std::size_t k) {
    ValueRange r;
    for (std::size_t j = ChunkStart(1, last, chunks, k), end = ChunkStart(1, last, chunks, k + 1);
         j < end; ++j) {
      ModelTriangle& t = store.Triangles[j];
      t.centerZ = CenterZ(store, t);
      r.Add(t.centerZ);
    }
    ranges[k] = r;
  });
  // Triangle 1 can serve as the start only here, after the chunks above have filled its centerZ.
  float zMax = store.Triangles[1].centerZ, zMin = zMax;
  for (const ValueRange& r : ranges) Widen(zMax, zMin, r);
  store.TriangleZMax = zMax;
  store.TriangleZMin = zMin;
}

}  // namespace veltra
