/*
 * Puts points or triangles in ascending z by sorting small (key, index) pairs in the frame
 * memory's plainKeys, then gathering whole records in the order the pairs give, so the quicksort
 * itself moves no record. Element 0 of the store's arrays takes no part: the pairs start at 0, the
 * records at 1. Both sorts fill the same plainKeys, so they must not run at once on one
 * FrameMemory.
 */
#include "pipeline/drawing/depth_sort.h"

#include <vector>

#include "model/check.h"
#include "model/model_build.h"
#include "pipeline/drawing/depth_keys.h"

namespace veltra {

std::int32_t ComparePointDepth(const ModelPoint& a, const ModelPoint& b) {
  if (b.z > a.z) return -1;
  if (b.z < a.z) return 1;
  return 0;
}

std::int32_t CompareTriangleDepth(const ModelTriangle& a, const ModelTriangle& b) {
  if (b.depth > a.depth) return -1;
  if (b.depth < a.depth) return 1;
  return 0;
}

void SortDepthKeys(DepthKey* keys, std::int64_t count) {
  if (count < 2) return;
  // A NaN key compares false both ways, so the scans stop at it as they do at an equal key.
  DepthQuicksort(keys, 0, count - 1,
                 [](const DepthKey& x, const DepthKey& y) { return y.key > x.key; });
}

void SortPointsByDepth(ModelStore& store, FrameMemory& memory) {
  VELTRA_ASSERT(DrawPointsInStep(store));
  PrepareDrawPoints(store);
  const std::int64_t n = store.PointCount();
  if (n < 1) return;
  std::vector<DepthKey>& keys = memory.plainKeys;
  keys.resize(static_cast<std::size_t>(n));
  for (std::int64_t i = 1; i <= n; ++i)
    keys[static_cast<std::size_t>(i - 1)] = {store.Points[static_cast<std::size_t>(i)].z,
                                             static_cast<std::int32_t>(i)};
  SortDepthKeys(keys.data(), n);
  GatherByKeys(keys.data(), n, store.Points.data(), store.DrawPoints.data() + 1);
}

void SortTrianglesByDepth(ModelStore& store, FrameMemory& memory) {
  const std::int64_t m = store.TriangleCount();
  if (m < 1) return;
  std::vector<DepthKey>& keys = memory.plainKeys;
  keys.resize(static_cast<std::size_t>(m));
  for (std::int64_t j = 1; j <= m; ++j) {
    ModelTriangle& t = store.Triangles[static_cast<std::size_t>(j)];
    t.depth = TriangleDepth(store, t);
    keys[static_cast<std::size_t>(j - 1)] = {t.depth, static_cast<std::int32_t>(j)};
  }
  SortDepthKeys(keys.data(), m);
  // The depths are set before this copy, so they travel with their records. Gathering in place
  // would overwrite records still to be read; element 0 is copied too, so index j finds record j.
  std::vector<ModelTriangle>& old = memory.triangles;
  old.assign(store.Triangles.begin(), store.Triangles.end());
  GatherByKeys(keys.data(), m, old.data(), store.Triangles.data() + 1);
}

}  // namespace veltra
