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

// A triangle with a corner that has no place is not drawn, so its centre, even where it is a
// number, keeps out of the bounds the drawn triangles' colours come from.
bool CornersHavePlaces(const ModelStore& store, const ModelTriangle& t) {
  for (const std::int32_t v : {t.vertex1, t.vertex2, t.vertex3}) {
    const Vertex3 p = VertexAt(store, v);
    if (!HasPlace(p.x, p.y, p.z)) return false;
  }
  return true;
}

std::array<float, 3> Coordinates(const ModelPoint& p, PointCoordinates which) {
  if (which == PointCoordinates::Working) return {p.x, p.y, p.z};
  return {p.srcX, p.srcY, p.srcZ};
}

}  // namespace

PointBounds MeasurePoints(const ModelStore& store, PointCoordinates which) {
  const std::int32_t n = store.PointCount();
  if (n < 1) return {};
  const std::size_t last = static_cast<std::size_t>(n) + 1;
  const std::size_t chunks = ChunkCount(last - 1, kGrain);
  std::vector<std::array<ValueRange, 3>> ranges(chunks);
  std::vector<std::int64_t> placeless(chunks, 0);
  RunChunks(chunks, [&](std::size_t k) {
    std::array<ValueRange, 3> r;
    std::int64_t without = 0;
    for (std::size_t i = ChunkStart(1, last, chunks, k), end = ChunkStart(1, last, chunks, k + 1);
         i < end; ++i) {
      const std::array<float, 3> c = Coordinates(store.Points[i], which);
      if (!HasPlace(c[0], c[1], c[2])) {
        ++without;
        continue;
      }
      for (std::size_t axis = 0; axis < 3; ++axis) r[axis].Add(c[axis]);
    }
    ranges[k] = r;
    placeless[k] = without;
  });
  PointBounds bounds;
  std::array<float, 3> max{}, min{};
  bool started = false;
  for (std::size_t k = 0; k < chunks; ++k) {
    bounds.withoutPlace += placeless[k];
    for (std::size_t axis = 0; axis < 3; ++axis) {
      const ValueRange& r = ranges[k][axis];
      if (!r.any) continue;
      // The first chunk with a placed point starts the bounds at that point's values.
      if (started) {
        Widen(max[axis], min[axis], r);
      } else {
        max[axis] = r.max;
        min[axis] = r.min;
      }
    }
    started = started || ranges[k][0].any;
  }
  bounds.extents = {max[0], min[0], max[1], min[1], max[2], min[2]};
  return bounds;
}

void ComputePointExtents(ModelStore& store) {
  const PointBounds bounds = MeasurePoints(store, PointCoordinates::Source);
  store.Extents = bounds.extents;
  store.PointsWithoutPlace = bounds.withoutPlace;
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
  // The points are measured first in every build; only then is a corner worth a look.
  const bool everyPointPlaced = store.PointsWithoutPlace == 0;
  RunChunks(chunks, [&](std::size_t k) {
    ValueRange r;
    for (std::size_t j = ChunkStart(1, last, chunks, k), end = ChunkStart(1, last, chunks, k + 1);
         j < end; ++j) {
      ModelTriangle& t = store.Triangles[j];
      t.centerZ = CenterZ(store, t);
      if (everyPointPlaced || CornersHavePlaces(store, t)) r.Add(t.centerZ);
    }
    ranges[k] = r;
  });
  float zMax = 0, zMin = 0;
  bool started = false;
  for (const ValueRange& r : ranges) {
    if (!r.any) continue;
    if (started) {
      Widen(zMax, zMin, r);
    } else {
      zMax = r.max;
      zMin = r.min;
      started = true;
    }
  }
  store.TriangleZMax = zMax;
  store.TriangleZMin = zMin;
}

}  // namespace veltra
