// Points mode of the fast frame: the depth sort of the points and the copy into DrawPoints
// with its projection and discs.
#include <atomic>
#include <cmath>
#include <vector>

#include "model/check.h"
#include "model/model_build.h"
#include "pipeline/bands/band_painting.h"
#include "pipeline/drawing/banded_drawing.h"
#include "pipeline/drawing/depth_keys.h"
#include "pipeline/frame/frame_plan.h"
#include "pipeline/geometry/packed_sort.h"
#include "pipeline/workers/worker_pool.h"

namespace veltra {
namespace {

constexpr std::size_t kGrain = 32768;
// The sorted points lie anywhere in Points: ask for them this many copies ahead.
constexpr std::size_t kAhead = 12;

// The packed keys of the points' z; false when some z is not a number.
bool PointKeys(const ModelStore& store, std::vector<std::uint64_t>& keys) {
  const std::size_t n = store.Points.size();
  // The records settled once here, not at every read of the loops.
  const ModelPoint* points = store.Points.data();
  keys.resize(n - 1);
  std::atomic<bool> ordered{true};
  ForEachPiece(1, n, kGrain, [&](std::size_t begin, std::size_t end) {
    bool fine = true;
    for (std::size_t i = begin; i < end; ++i) {
      fine = fine && !std::isnan(points[i].z);
      keys[i - 1] = PackDepthKey(points[i].z, static_cast<std::int32_t>(i));
    }
    if (!fine) ordered.store(false);
  });
  return ordered.load();
}

// DrawPoints := Points in the order of plain (key, index) pairs, for z that are not all
// numbers.
void SortPointsPlainly(ModelStore& store, std::vector<DepthKey>& plain) {
  const std::size_t n = store.Points.size();
  plain.resize(n - 1);
  for (std::size_t i = 1; i < n; ++i)
    plain[i - 1] = {store.Points[i].z, static_cast<std::int32_t>(i)};
  const auto count = static_cast<std::int64_t>(n - 1);
  SortDepthKeys(plain.data(), count);
  GatherByKeys(plain.data(), count, store.Points.data(), store.DrawPoints.data() + 1);
}

}  // namespace

// The packed sort's order is read while copying; a plain sort has copied already.
void FillDrawPoints(ModelStore& store, const FramePlan& plan, const ViewState& view,
                    FrameMemory& memory) {
  const std::size_t n = store.Points.size();
  const bool packed = plan.sort && PointKeys(store, memory.keys);
  if (packed) SortPackedKeys(memory.keys.data(), static_cast<std::int64_t>(n - 1));
  if (plan.sort && !packed) SortPointsPlainly(store, memory.plainKeys);
  const std::uint64_t* keys = memory.keys.data();
  auto from = [&](std::size_t i) {
    return packed ? static_cast<std::size_t>(PackedIndex(keys[i - 1])) : i;
  };
  const ModelPoint* points = store.Points.data();
  const std::size_t pieces = NumberedPieces(n - 1, kGrain);
  const int rows = memory.pictureHeight;
  memory.discLists.Begin(pieces, DrawListStrips(rows, n, false), rows);
  ForEachOfPieces(1, n, pieces, [&](std::size_t begin, std::size_t end, std::size_t k) {
    DiscLists::Writer out = memory.discLists.WriterOf(k);
    PixelDisc disc;
    for (std::size_t i = begin; i < end; ++i) {
      if (packed && i + kAhead < end) Prefetch(points + from(i + kAhead));
      ModelPoint& d = store.DrawPoints[i];
      VELTRA_ASSERT(from(i) >= 1 && from(i) < n);
      if (packed || !plan.sort) d = points[from(i)];
      const SurfacePoint s = Project(plan.rule, d.x, d.y, d.z);
      d.screenX = s.x;
      d.screenY = s.y;
      if (PixelDiscOf(view, d, disc)) out.Add(disc);
    }
  });
}

}  // namespace veltra
