#include "pipeline/fast_frame.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "model/check.h"
#include "pipeline/culling.h"
#include "pipeline/depth_keys.h"
#include "pipeline/depth_sort.h"
#include "pipeline/frame_coords.h"
#include "pipeline/frame_stats.h"
#include "pipeline/packed_sort.h"
#include "pipeline/projection.h"
#include "pipeline/rotation.h"
#include "pipeline/worker_pool.h"

namespace veltra {
namespace {

constexpr std::size_t kGrain = 32768;
// After a sort the triangles name their points in no useful order, so the vertex reads miss
// the cache; asking for the points this many triangles ahead keeps several misses in flight.
constexpr std::size_t kAhead = 12;

inline void Prefetch(const void* p) { __builtin_prefetch(p, 0, 0); }

// What one frame does, fixed once from the view.
struct FramePlan {
  bool turnX = false, turnY = false, turnZ = false;
  Turn turn;
  ProjectionRule rule;
  bool pointsMode = false;
  bool sort = false;           // points in points mode, triangles in lines and surfaces
  bool sortTriangles = false;
  bool cull = false;
};

FramePlan PlanOf(const ModelStore& store, const ViewState& view, const float* angle) {
  FramePlan plan;
  if (angle != nullptr) {
    plan.turnX = view.RotateX != 0;
    plan.turnY = view.RotateY != 0;
    plan.turnZ = view.RotateZ != 0;
    plan.turn = TurnOf(*angle);
  }
  plan.rule = ProjectionRuleOf(store, view);
  plan.pointsMode = view.DisplayType == 1;
  plan.sort = view.DepthSort == 1;
  plan.sortTriangles = plan.sort && (view.DisplayType == 2 || view.DisplayType == 3);
  plan.cull = view.BackFace == 1 && view.DisplayType == 3;
  return plan;
}

// Points i in [begin, end): rotated, projected into Points outside points mode, and copied
// into the packed coordinates when they are given.
void TurnAndProjectPiece(ModelPoint* points, const FramePlan& plan, Vertex3* xyz,
                         SurfacePoint* screen, std::size_t begin, std::size_t end) {
  VELTRA_ASSERT(begin >= 1 && begin <= end);
  for (std::size_t i = begin; i < end; ++i) {
    ModelPoint& p = points[i];
    if (plan.turnX) TurnAboutX(p, plan.turn);
    if (plan.turnY) TurnAboutY(p, plan.turn);
    if (plan.turnZ) TurnAboutZ(p, plan.turn);
    if (!plan.pointsMode) {
      const SurfacePoint s = Project(plan.rule, p.x, p.y, p.z);
      p.screenX = s.x;
      p.screenY = s.y;
      if (screen != nullptr) screen[i] = s;
    }
    if (xyz != nullptr) xyz[i] = {p.x, p.y, p.z};
  }
}

// The first pass over the points. Outside points mode coords receives the packed copy; with
// no points it holds the origin alone.
void TurnAndProject(ModelStore& store, const FramePlan& plan, FrameCoords& coords) {
  const std::size_t n = store.Points.size();
  const bool pack = !plan.pointsMode;
  coords.xyz.resize(pack ? std::max<std::size_t>(n, 1) : 0);
  coords.screen.resize(pack ? std::max<std::size_t>(n, 1) : 0);
  if (pack) {
    coords.xyz[0] = {0, 0, 0};
    coords.screen[0] = {0, 0};
  }
  Vertex3* xyz = pack ? coords.xyz.data() : nullptr;
  SurfacePoint* screen = pack ? coords.screen.data() : nullptr;
  ModelPoint* points = store.Points.data();
  ForEachPiece(1, n, kGrain, [&](std::size_t begin, std::size_t end) {
    TurnAndProjectPiece(points, plan, xyz, screen, begin, end);
  });
}

// Depth and packed key (when sorting) and facing (when culling) of triangles [begin, end);
// false when some depth is not a number. culled counts the triangles culling removes.
bool DepthAndFacingPiece(ModelStore& store, const FramePlan& plan, float pov,
                         const FrameCoords& coords, std::uint64_t* keys, std::size_t begin,
                         std::size_t end, std::int64_t& culled) {
  VELTRA_ASSERT(begin >= 1 && begin <= end && end <= store.Triangles.size());
  VELTRA_ASSERT(!coords.xyz.empty() && coords.xyz.size() == coords.screen.size());
  bool ordered = true;
  const Vertex3* xyz = coords.xyz.data();
  for (std::size_t j = begin; j < end; ++j) {
    if (j + kAhead < end) {
      const ModelTriangle& ahead = store.Triangles[j + kAhead];
      for (std::int32_t v : {ahead.vertex1, ahead.vertex2, ahead.vertex3})
        Prefetch(xyz + coords.Slot(v));
    }
    ModelTriangle& t = store.Triangles[j];
    const Vertex3& p1 = xyz[coords.Slot(t.vertex1)];
    const Vertex3& p2 = xyz[coords.Slot(t.vertex2)];
    const Vertex3& p3 = xyz[coords.Slot(t.vertex3)];
    if (plan.sortTriangles) {
      t.depth = DepthOf(p1.z, p2.z, p3.z);
      ordered = ordered && !std::isnan(t.depth);
      keys[j - 1] = PackDepthKey(t.depth, static_cast<std::int32_t>(j));
    }
    if (plan.cull) {
      t.facing = static_cast<float>(FacingOf(NormalOf(p1, p2, p3), pov));
      culled += t.facing > 0 ? 0 : 1;
    }
  }
  return ordered;
}

bool DepthAndFacing(ModelStore& store, const FramePlan& plan, float pov, FrameMemory& memory) {
  const std::size_t m = store.Triangles.size();
  if (plan.sortTriangles) memory.keys.resize(m - 1);
  std::uint64_t* keys = memory.keys.data();
  std::atomic<bool> ordered{true};
  std::atomic<std::int64_t> culled{0};
  ForEachPiece(1, m, kGrain, [&](std::size_t begin, std::size_t end) {
    std::int64_t pieceCulled = 0;
    if (!DepthAndFacingPiece(store, plan, pov, memory.coords, keys, begin, end, pieceCulled))
      ordered.store(false);
    culled += pieceCulled;
  });
  if (plan.cull) memory.stats.culled = culled.load();
  return ordered.load();
}

// Triangles 1..m-1 in the order of the packed keys, moved once into the frame's copy.
void GatherTriangles(const ModelStore& store, const std::uint64_t* keys,
                     std::vector<ModelTriangle>& out) {
  const std::size_t m = store.Triangles.size();
  ForEachPiece(1, m, kGrain, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      if (k + kAhead < end) Prefetch(store.Triangles.data() + PackedIndex(keys[k + kAhead - 1]));
      const auto from = static_cast<std::size_t>(PackedIndex(keys[k - 1]));
      VELTRA_ASSERT(from >= 1 && from < m);
      out[k] = store.Triangles[from];
    }
  });
}

void SortTriangles(ModelStore& store, bool ordered, FrameMemory& memory) {
  const std::size_t m = store.Triangles.size();
  const auto count = static_cast<std::int64_t>(m - 1);
  std::vector<ModelTriangle>& out = memory.triangles;
  out.resize(m);
  out[0] = store.Triangles[0];
  if (ordered) {
    SortPackedKeys(memory.keys.data(), count);
    GatherTriangles(store, memory.keys.data(), out);
  } else {
    std::vector<DepthKey>& plain = memory.plainKeys;
    plain.resize(m - 1);
    for (std::size_t j = 1; j < m; ++j)
      plain[j - 1] = {store.Triangles[j].depth, static_cast<std::int32_t>(j)};
    SortDepthKeys(plain.data(), count);
    GatherByKeys(plain.data(), count, store.Triangles.data(), out.data() + 1);
  }
  store.Triangles.swap(out);
}

// The packed keys of the points' z; false when some z is not a number.
bool PointKeys(const ModelStore& store, std::vector<std::uint64_t>& keys) {
  const std::size_t n = store.Points.size();
  keys.resize(n - 1);
  std::atomic<bool> ordered{true};
  ForEachPiece(1, n, kGrain, [&](std::size_t begin, std::size_t end) {
    bool fine = true;
    for (std::size_t i = begin; i < end; ++i) {
      fine = fine && !std::isnan(store.Points[i].z);
      keys[i - 1] = PackDepthKey(store.Points[i].z, static_cast<std::int32_t>(i));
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

// Points mode: DrawPoints := Points in depth order (or as they are), then projected. The
// packed sort's order is read while copying; a plain sort has copied already.
void FillDrawPoints(ModelStore& store, const FramePlan& plan, FrameMemory& memory) {
  const std::size_t n = store.Points.size();
  const bool packed = plan.sort && PointKeys(store, memory.keys);
  if (packed) SortPackedKeys(memory.keys.data(), static_cast<std::int64_t>(n - 1));
  if (plan.sort && !packed) SortPointsPlainly(store, memory.plainKeys);
  const std::uint64_t* keys = memory.keys.data();
  ForEachPiece(1, n, kGrain, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      ModelPoint& d = store.DrawPoints[i];
      VELTRA_ASSERT(!packed || (PackedIndex(keys[i - 1]) >= 1 &&
                                static_cast<std::size_t>(PackedIndex(keys[i - 1])) < n));
      if (packed)
        d = store.Points[static_cast<std::size_t>(PackedIndex(keys[i - 1]))];
      else if (!plan.sort)
        d = store.Points[i];
      const SurfacePoint s = Project(plan.rule, d.x, d.y, d.z);
      d.screenX = s.x;
      d.screenY = s.y;
    }
  });
}

// Depth order and culling of the triangles, with the culling pass's scratch normal left in
// element 0 of Points as that pass leaves it: the normal of the last triangle.
void OrderAndCullTriangles(ModelStore& store, const FramePlan& plan, const ViewState& view,
                           FrameMemory& memory) {
  if (store.Triangles.size() < 2 || !(plan.sortTriangles || plan.cull)) return;
  const bool ordered = DepthAndFacing(store, plan, view.POV, memory);
  EndStage(memory.stats, FrameStage::kTriangles,
           !plan.cull ? "depth" : plan.sortTriangles ? "depth+cull" : "cull");
  if (plan.sortTriangles) SortTriangles(store, ordered, memory);
  if (plan.sortTriangles) EndStage(memory.stats, FrameStage::kSort, "sort");
  if (plan.cull && !store.Points.empty()) {
    const Vertex3 n = TriangleNormal(store, store.Triangles.back());
    store.Points[0].x = n.x;
    store.Points[0].y = n.y;
    store.Points[0].z = n.z;
  }
}

}  // namespace

void RunFrameGeometry(ModelStore& store, const ViewState& view, const float* angle,
                      FrameMemory& memory) {
  VELTRA_ASSERT(store.DrawPoints.size() == store.Points.size());
  const FramePlan plan = PlanOf(store, view, angle);
  TurnAndProject(store, plan, memory.coords);
  const bool turned = plan.turnX || plan.turnY || plan.turnZ;
  if (plan.pointsMode) {
    if (turned) EndStage(memory.stats, FrameStage::kPoints, "rotate");
    if (store.Points.size() > 1) FillDrawPoints(store, plan, memory);
    EndStage(memory.stats, FrameStage::kSort, plan.sort ? "sort+project" : "copy+project");
    return;
  }
  EndStage(memory.stats, FrameStage::kPoints, turned ? "rotate+project" : "project");
  OrderAndCullTriangles(store, plan, view, memory);
}

}  // namespace veltra
