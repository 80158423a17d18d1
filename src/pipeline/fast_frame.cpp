#include "pipeline/fast_frame.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "pipeline/culling.h"
#include "pipeline/depth_keys.h"
#include "pipeline/depth_sort.h"
#include "pipeline/frame_coords.h"
#include "pipeline/packed_sort.h"
#include "pipeline/pipeline.h"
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

inline void PrefetchVertices(const ModelStore& store, const ModelTriangle& t) {
  const std::size_t n = store.Points.size();
  const ModelPoint* points = store.Points.data();
  for (std::int32_t v : {t.vertex1, t.vertex2, t.vertex3})
    if (v >= 1 && static_cast<std::size_t>(v) < n) Prefetch(points + v);
}

struct FrameScratch {
  std::vector<std::uint64_t> keys;
  std::vector<DepthKey> plainKeys;
  std::vector<ModelTriangle> triangles;
  FrameCoords coords;
};
FrameScratch& Scratch() {
  thread_local FrameScratch scratch;
  return scratch;
}

struct Turns {
  bool x = false, y = false, z = false;
  Turn t;
};

// Rotation of every point, with the projection into Points in the modes that draw from it;
// coords, when given, receives the packed copy.
void TurnAndProject(ModelStore& store, const Turns& turns, const ProjectionRule& rule,
                    bool project, FrameCoords* coords) {
  ModelPoint* points = store.Points.data();
  const std::size_t n = store.Points.size();
  if (coords != nullptr) {
    coords->xyz.resize(n);
    coords->xyz[0] = {0, 0, 0};
    coords->screen.resize(n);
    coords->screen[0] = {0, 0};
  }
  Vertex3* xyz = coords != nullptr ? coords->xyz.data() : nullptr;
  SurfacePoint* screen = coords != nullptr ? coords->screen.data() : nullptr;
  ForEachPiece(1, n, kGrain, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      ModelPoint& p = points[i];
      if (turns.x) TurnAboutX(p, turns.t);
      if (turns.y) TurnAboutY(p, turns.t);
      if (turns.z) TurnAboutZ(p, turns.t);
      if (project) {
        const SurfacePoint s = Project(rule, p.x, p.y, p.z);
        p.screenX = s.x;
        p.screenY = s.y;
        if (screen != nullptr) screen[i] = s;
      }
      if (xyz != nullptr) xyz[i] = {p.x, p.y, p.z};
    }
  });
}

// Depth and packed key (when sorting) and facing (when culling) of every triangle; false when
// some depth is not a number.
bool DepthAndFacing(ModelStore& store, const ViewState& view, bool sort, bool cull,
                    const FrameCoords& coords, std::vector<std::uint64_t>& keys) {
  const std::size_t m = store.Triangles.size();
  if (sort) keys.resize(m - 1);
  std::atomic<bool> ordered{true};
  const Vertex3* xyz = coords.xyz.data();
  ForEachPiece(1, m, kGrain, [&](std::size_t begin, std::size_t end) {
    bool allOrdered = true;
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
      if (sort) {
        t.depth = DepthOf(p1.z, p2.z, p3.z);
        allOrdered = allOrdered && !std::isnan(t.depth);
        keys[j - 1] = PackDepthKey(t.depth, static_cast<std::int32_t>(j));
      }
      if (cull) t.facing = static_cast<float>(FacingOf(NormalOf(p1, p2, p3), view.POV));
    }
    if (!allOrdered) ordered.store(false);
  });
  return ordered.load();
}

void SortTriangles(ModelStore& store, bool ordered, FrameScratch& scratch) {
  const std::size_t m = store.Triangles.size();
  const auto count = static_cast<std::int64_t>(m - 1);
  std::vector<ModelTriangle>& out = scratch.triangles;
  out.resize(m);
  out[0] = store.Triangles[0];
  if (ordered) {
    SortPackedKeys(scratch.keys.data(), count);
    const std::uint64_t* keys = scratch.keys.data();
    ForEachPiece(1, m, kGrain, [&](std::size_t begin, std::size_t end) {
      for (std::size_t k = begin; k < end; ++k) {
        if (k + kAhead < end)
          Prefetch(store.Triangles.data() + PackedIndex(keys[k + kAhead - 1]));
        out[k] = store.Triangles[static_cast<std::size_t>(PackedIndex(keys[k - 1]))];
      }
    });
  } else {
    std::vector<DepthKey>& plain = scratch.plainKeys;
    plain.resize(m - 1);
    for (std::size_t j = 1; j < m; ++j)
      plain[j - 1] = {store.Triangles[j].depth, static_cast<std::int32_t>(j)};
    SortDepthKeys(plain.data(), count);
    GatherByKeys(plain.data(), count, store.Triangles.data(), out.data() + 1);
  }
  store.Triangles.swap(out);
}

// Points mode: DrawPoints := Points in depth order (or as they are), then projected.
void FillDrawPoints(ModelStore& store, const ProjectionRule& rule, bool sort, FrameScratch& scratch) {
  const std::size_t n = store.Points.size();
  std::vector<std::uint64_t>& keys = scratch.keys;
  bool ordered = true;
  if (sort) {
    keys.resize(n - 1);
    std::atomic<bool> allOrdered{true};
    ForEachPiece(1, n, kGrain, [&](std::size_t begin, std::size_t end) {
      bool fine = true;
      for (std::size_t i = begin; i < end; ++i) {
        fine = fine && !std::isnan(store.Points[i].z);
        keys[i - 1] = PackDepthKey(store.Points[i].z, static_cast<std::int32_t>(i));
      }
      if (!fine) allOrdered.store(false);
    });
    ordered = allOrdered.load();
    if (!ordered) {
      SortPointsByDepth(store);
    } else {
      SortPackedKeys(keys.data(), static_cast<std::int64_t>(n - 1));
    }
  }
  ForEachPiece(1, n, kGrain, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      ModelPoint& d = store.DrawPoints[i];
      if (sort && ordered)
        d = store.Points[static_cast<std::size_t>(PackedIndex(keys[i - 1]))];
      else if (!sort)
        d = store.Points[i];
      const SurfacePoint s = Project(rule, d.x, d.y, d.z);
      d.screenX = s.x;
      d.screenY = s.y;
    }
  });
}

}  // namespace

void RunFrameGeometry(ModelStore& store, const ViewState& view, const float* angle,
                      FrameCoords* coords) {
  Turns turns;
  if (angle != nullptr) {
    turns.x = view.RotateX != 0;
    turns.y = view.RotateY != 0;
    turns.z = view.RotateZ != 0;
    turns.t = TurnOf(*angle);
  }
  const ProjectionRule rule = ProjectionRuleOf(view);
  const bool pointsMode = view.DisplayType == 1;
  const bool trianglesMode = view.DisplayType == 2 || view.DisplayType == 3;
  const bool sort = view.DepthSort == 1;
  const bool cull = view.BackFace == 1 && view.DisplayType == 3;
  FrameScratch& scratch = Scratch();

  if (store.DrawPoints.size() != store.Points.size() && pointsMode) {
    // A store whose arrays disagree: the stages one by one know how to handle it.
    if (turns.x) RotateAroundX(store, *angle);
    if (turns.y) RotateAroundY(store, *angle);
    if (turns.z) RotateAroundZ(store, *angle);
    if (sort) SortPointsByDepth(store);
    else
      for (std::size_t i = 1; i < std::min(store.Points.size(), store.DrawPoints.size()); ++i)
        store.DrawPoints[i] = store.Points[i];
    ProjectToScreen(store, view);
    return;
  }

  // The packed copy serves the triangle passes and the drawing; an empty store has none.
  FrameCoords& packed = coords != nullptr ? *coords : scratch.coords;
  const bool pack = !pointsMode && !store.Points.empty();
  if (!pack) {
    packed.xyz.clear();
    packed.screen.clear();
  }
  if (!store.Points.empty()) TurnAndProject(store, turns, rule, !pointsMode, pack ? &packed : nullptr);
  if (pointsMode) {
    if (store.Points.size() > 1) FillDrawPoints(store, rule, sort, scratch);
    return;
  }
  if (!pack) {
    packed.xyz.assign(1, Vertex3{0, 0, 0});
    packed.screen.assign(1, SurfacePoint{0, 0});
  }
  const bool sortTriangles = sort && trianglesMode;
  if (store.Triangles.size() > 1 && (sortTriangles || cull)) {
    const bool ordered = DepthAndFacing(store, view, sortTriangles, cull, packed, scratch.keys);
    if (sortTriangles) SortTriangles(store, ordered, scratch);
    if (cull && !store.Points.empty()) {
      const Vertex3 n = TriangleNormal(store, store.Triangles.back());
      store.Points[0].x = n.x;
      store.Points[0].y = n.y;
      store.Points[0].z = n.z;
    }
  }
}

}  // namespace veltra
