#include "pipeline/frame/fast_frame.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "model/check.h"
#include "model/model_build.h"
#include "pipeline/bands/draw_list.h"
#include "pipeline/depth/depth_list.h"
#include "pipeline/frame/depth_keys.h"
#include "pipeline/frame/depth_sort.h"
#include "pipeline/frame/frame_stats.h"
#include "pipeline/frame/shading.h"
#include "pipeline/geometry/culling.h"
#include "pipeline/geometry/frame_coords.h"
#include "pipeline/geometry/packed_sort.h"
#include "pipeline/geometry/projection.h"
#include "pipeline/geometry/rotation.h"
#include "pipeline/workers/worker_pool.h"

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
  bool drawTriangles = false;  // lines and surfaces: the pass over the triangles makes the draw list
  bool depthKeys = false;      // and the depth test's keys beside it
  bool shade = false;          // and the shaded fills from the normals of facing
  TriangleStyle style;         // its fills, shaded, those of FrameMemory::shadedFills
  double centreX = 0, centreY = 0;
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
  plan.drawTriangles = view.DisplayType == 2 || view.DisplayType == 3;
  plan.depthKeys = DepthTestsTriangles(view);
  plan.shade = ShadesSurfaces(view);
  plan.style = StyleOf(view);
  plan.centreX = view.GraphicCentreX;
  plan.centreY = view.GraphicCentreY;
  return plan;
}

// The rest of a point's first pass once it is turned: projected into its record outside
// points mode, and copied into the packed coordinates when they are given.
inline void ProjectAndPack(ModelPoint& p, const FramePlan& plan, Vertex3* xyz, std::size_t i) {
  if (!plan.pointsMode) {
    const SurfacePoint s = Project(plan.rule, p.x, p.y, p.z);
    p.screenX = s.x;
    p.screenY = s.y;
  }
  if (xyz != nullptr) xyz[i] = {p.x, p.y, p.z};
}

// Points i and i + 1 turned side by side.
inline void TurnTwo(ModelPoint& a, ModelPoint& b, const FramePlan& plan) {
  PointPair p{{a.x, b.x}, {a.y, b.y}, {a.z, b.z}};
  if (plan.turnX) TurnPairAboutX(p, plan.turn);
  if (plan.turnY) TurnPairAboutY(p, plan.turn);
  if (plan.turnZ) TurnPairAboutZ(p, plan.turn);
  a.x = static_cast<float>(p.x[0]), a.y = static_cast<float>(p.y[0]), a.z = static_cast<float>(p.z[0]);
  b.x = static_cast<float>(p.x[1]), b.y = static_cast<float>(p.y[1]), b.z = static_cast<float>(p.z[1]);
}

// Points i in [begin, end): turned (two at a time), projected into Points outside points
// mode, and copied into the packed coordinates when they are given.
void TurnAndProjectPiece(ModelPoint* points, const FramePlan& plan, Vertex3* xyz,
                         std::size_t begin, std::size_t end) {
  VELTRA_ASSERT(begin >= 1 && begin <= end);
  const bool turn = plan.turnX || plan.turnY || plan.turnZ;
  std::size_t i = begin;
  for (; i + 1 < end; i += 2) {
    if (turn) TurnTwo(points[i], points[i + 1], plan);
    ProjectAndPack(points[i], plan, xyz, i);
    ProjectAndPack(points[i + 1], plan, xyz, i + 1);
  }
  for (; i < end; ++i) {
    ModelPoint& p = points[i];
    if (plan.turnX) TurnAboutX(p, plan.turn);
    if (plan.turnY) TurnAboutY(p, plan.turn);
    if (plan.turnZ) TurnAboutZ(p, plan.turn);
    ProjectAndPack(p, plan, xyz, i);
  }
}

// The first pass over the points. Outside points mode coords receives x, y, z; with no
// points it holds the origin alone.
void TurnAndProject(ModelStore& store, const FramePlan& plan, FrameCoords& coords) {
  const std::size_t n = store.Points.size();
  const bool pack = !plan.pointsMode;
  coords.size = pack ? std::max<std::size_t>(n, 1) : 0;
  coords.xyz.resize(coords.size);
  if (pack) coords.xyz[0] = {0, 0, 0};
  Vertex3* xyz = pack ? coords.xyz.data() : nullptr;
  ModelPoint* points = store.Points.data();
  ForEachPiece(1, n, kGrain, [&](std::size_t begin, std::size_t end) {
    TurnAndProjectPiece(points, plan, xyz, begin, end);
  });
}

// A corner's screen position, the centre added: the projection of the packed x, y, z, which
// is what the first pass has put into the point's record.
SurfacePoint CornerAt(const FramePlan& plan, const Vertex3& p) {
  const SurfacePoint s = Project(plan.rule, p.x, p.y, p.z);
  return {static_cast<float>(plan.centreX + s.x), static_cast<float>(plan.centreY + s.y)};
}

// Facing (when culling) of triangle t with these corners, and its shaded fill (when shading;
// 0 otherwise), from the one normal of both; culled counts the triangles culling removes.
inline std::int32_t FaceAndShade(const FramePlan& plan, float pov, ModelTriangle& t,
                                 const Vertex3& p1, const Vertex3& p2, const Vertex3& p3,
                                 std::int64_t& culled) {
  if (!plan.cull && !plan.shade) return 0;
  const Vertex3 n = NormalOf(p1, p2, p3);
  if (plan.cull) {
    t.facing = static_cast<float>(FacingOf(n, pov));
    culled += t.facing > 0 ? 0 : 1;
  }
  return plan.shade ? ShadedFillOf(plan.style, t, n) : 0;
}

// Depth and packed key (when sorting), facing (when culling), and the corners in whole pixels
// with the shaded fill beside (when drawing) of triangles [begin, end); false when some depth
// is not a number. culled counts the triangles culling removes.
bool TrianglePassPiece(ModelStore& store, const FramePlan& plan, float pov, FrameMemory& memory,
                       std::size_t begin, std::size_t end, std::int64_t& culled) {
  VELTRA_ASSERT(begin >= 1 && begin <= end && end <= store.Triangles.size());
  const FrameCoords& coords = memory.coords;
  VELTRA_ASSERT(coords.size >= 1 && coords.xyz.size() == coords.size);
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
      memory.keys[j - 1] = PackDepthKey(t.depth, static_cast<std::int32_t>(j));
    }
    const std::int32_t fill = FaceAndShade(plan, pov, t, p1, p2, p3, culled);
    if (!plan.drawTriangles) continue;
    const SurfacePoint v[3] = {CornerAt(plan, p1), CornerAt(plan, p2), CornerAt(plan, p3)};
    const CornerSlot slot = plan.style.drawn(t) ? CornerSlotOf(v) : kNotDrawn;
    if (plan.depthKeys)
      memory.depth.corners[j] = {slot, CornerKeysOf(plan.rule, p1, p2, p3, slot, v), fill};
    else
      memory.corners[j] = {slot, fill};
  }
  return ordered;
}

bool TrianglePass(ModelStore& store, const FramePlan& plan, float pov, FrameMemory& memory) {
  const std::size_t m = store.Triangles.size();
  if (plan.sortTriangles) memory.keys.resize(m - 1);
  if (plan.depthKeys)
    memory.depth.corners.resize(m);
  else if (plan.drawTriangles)
    memory.corners.resize(m);
  std::atomic<bool> ordered{true};
  std::atomic<std::int64_t> culled{0};
  ForEachPiece(1, m, kGrain, [&](std::size_t begin, std::size_t end) {
    std::int64_t pieceCulled = 0;
    if (!TrianglePassPiece(store, plan, pov, memory, begin, end, pieceCulled)) ordered.store(false);
    culled += pieceCulled;
  });
  if (plan.cull) memory.stats.culled = culled.load();
  return ordered.load();
}

// Where slot k of the final order goes: the sort's one move of every record (when sorting)
// and the shaded fill (when shading).
struct Moved {
  ModelTriangle* triangles = nullptr;
  std::int32_t* fills = nullptr;
};

// Slots [begin, end) of the final order, each from slot from(k) of the order the triangle
// pass saw: moved where moved says, and when drawing, the draw list's record made from its
// corner slot (and its keys put beside).
template <class From>
void OrderPiece(const ModelStore& store, const FramePlan& plan, const FrameMemory& memory,
                std::size_t begin, std::size_t end, From from, Moved moved,
                std::vector<PixelTriangle>& out, DepthKeyList* keys) {
  ModelTriangle* gathered = moved.triangles;
  out.clear();
  if (keys != nullptr) keys->Clear();
  PixelTriangle r;
  for (std::size_t k = begin; k < end; ++k) {
    if (k + kAhead < end) {
      const std::size_t ahead = from(k + kAhead);
      if (gathered != nullptr) Prefetch(store.Triangles.data() + ahead);
      if (keys != nullptr)
        Prefetch(memory.depth.corners.data() + ahead);
      else if (plan.drawTriangles)
        Prefetch(memory.corners.data() + ahead);
    }
    const std::size_t j = from(k);
    VELTRA_ASSERT(j >= 1 && j < store.Triangles.size());
    const ModelTriangle& t = gathered != nullptr ? (gathered[k] = store.Triangles[j]) : store.Triangles[k];
    if (!plan.drawTriangles) continue;
    const CornerSlot& slot = keys != nullptr ? memory.depth.corners[j].slot : memory.corners[j].slot;
    if (moved.fills != nullptr)
      moved.fills[k] = keys != nullptr ? memory.depth.corners[j].fill : memory.corners[j].fill;
    if (!PixelTriangleOf(plan.style, t, slot, k, r)) continue;
    out.push_back(r);
    if (keys != nullptr) keys->Add(memory.depth.corners[j].keys);
  }
}

template <class From>
void OrderAll(const ModelStore& store, const FramePlan& plan, FrameMemory& memory, From from,
              ModelTriangle* gathered) {
  const Moved moved{gathered, plan.shade ? memory.shadedFills.data() : nullptr};
  BeginDepthKeys(memory.depth, plan.depthKeys);
  memory.triangleChunks = ForEachNumberedPiece(
      1, store.Triangles.size(), kGrain, memory.triangleLists,
      [&](std::size_t begin, std::size_t end, std::vector<PixelTriangle>& out) {
        OrderPiece(store, plan, memory, begin, end, from, moved, out,
                   DepthKeysBeside(memory.depth, memory.triangleLists, out));
      });
}

// The depth sort of the triangles (on packed words, or on plain pairs when some depth is not
// a number) and the move of every record, with the draw list made on the way.
void SortTriangles(ModelStore& store, const FramePlan& plan, bool ordered, FrameMemory& memory) {
  const std::size_t m = store.Triangles.size();
  const auto count = static_cast<std::int64_t>(m - 1);
  std::vector<ModelTriangle>& out = memory.triangles;
  out.resize(m);
  out[0] = store.Triangles[0];
  if (ordered) {
    SortPackedKeys(memory.keys.data(), count);
    const std::uint64_t* keys = memory.keys.data();
    OrderAll(store, plan, memory, [keys](std::size_t k) {
      return static_cast<std::size_t>(PackedIndex(keys[k - 1]));
    }, out.data());
  } else {
    std::vector<DepthKey>& plain = memory.plainKeys;
    plain.resize(m - 1);
    for (std::size_t j = 1; j < m; ++j)
      plain[j - 1] = {store.Triangles[j].depth, static_cast<std::int32_t>(j)};
    SortDepthKeys(plain.data(), count);
    const DepthKey* keys = plain.data();
    OrderAll(store, plan, memory,
             [keys](std::size_t k) { return static_cast<std::size_t>(keys[k - 1].index); },
             out.data());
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

// Points mode: DrawPoints := Points in depth order (or as they are), then projected, and the
// draw list's discs made on the way. The packed sort's order is read while copying; a plain
// sort has copied already.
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
  memory.discChunks = ForEachNumberedPiece(
      1, n, kGrain, memory.discLists,
      [&](std::size_t begin, std::size_t end, std::vector<PixelDisc>& out) {
        out.clear();
        PixelDisc disc;
        for (std::size_t i = begin; i < end; ++i) {
          if (packed && i + kAhead < end) Prefetch(store.Points.data() + from(i + kAhead));
          ModelPoint& d = store.DrawPoints[i];
          VELTRA_ASSERT(from(i) >= 1 && from(i) < n);
          if (packed || !plan.sort) d = store.Points[from(i)];
          const SurfacePoint s = Project(plan.rule, d.x, d.y, d.z);
          d.screenX = s.x;
          d.screenY = s.y;
          if (PixelDiscOf(view, d, disc)) out.push_back(disc);
        }
      });
}

// Depth order, culling and draw list of the triangles, with the culling pass's scratch normal
// left in element 0 of Points as that pass leaves it: the normal of the last triangle.
void OrderCullAndList(ModelStore& store, const FramePlan& plan, const ViewState& view,
                      FrameMemory& memory) {
  memory.triangleChunks = 0;
  if (store.Triangles.size() < 2 || !(plan.sortTriangles || plan.cull || plan.drawTriangles))
    return;
  const bool ordered = TrianglePass(store, plan, view.POV, memory);
  EndStage(memory.stats, FrameStage::kTriangles,
           plan.sortTriangles ? (plan.cull ? "depth+cull" : "depth") : plan.cull ? "cull" : "corners");
  if (plan.sortTriangles)
    SortTriangles(store, plan, ordered, memory);
  else if (plan.drawTriangles)
    OrderAll(store, plan, memory, [](std::size_t k) { return k; }, nullptr);
  if (plan.sortTriangles) EndStage(memory.stats, FrameStage::kSort, "sort");
  if (plan.cull && !store.Points.empty()) {
    const Vertex3 n = TriangleNormal(store, store.Triangles.back());
    store.Points[0].x = n.x;
    store.Points[0].y = n.y;
    store.Points[0].z = n.z;
  }
}

// The shaded fills sized for the triangles when the frame shades (element 0 not drawn, the
// rest the triangle pass's), emptied otherwise; what the drawing then reads them from.
const std::int32_t* BeginShadedFills(const ModelStore& store, const FramePlan& plan,
                                     FrameMemory& memory) {
  std::vector<std::int32_t>& fills = memory.shadedFills;
  if (!plan.shade) {
    fills.clear();
    return nullptr;
  }
  const std::size_t m = store.Triangles.size();
  fills.resize(m);
  if (m > 0) fills[0] = 0;
  return fills.data();
}

}  // namespace

void RunFrameGeometry(ModelStore& store, const ViewState& view, const float* angle,
                      FrameMemory& memory) {
  VELTRA_ASSERT(DrawPointsInStep(store));
  FramePlan plan = PlanOf(store, view, angle);
  plan.style.shadedFills = BeginShadedFills(store, plan, memory);
  TurnAndProject(store, plan, memory.coords);
  const bool turned = plan.turnX || plan.turnY || plan.turnZ;
  if (plan.pointsMode) {
    if (turned) EndStage(memory.stats, FrameStage::kPoints, "rotate");
    memory.discChunks = 0;
    PrepareDrawPoints(store);
    if (store.Points.size() > 1) FillDrawPoints(store, plan, view, memory);
    EndStage(memory.stats, FrameStage::kSort, plan.sort ? "sort+project" : "copy+project");
    return;
  }
  EndStage(memory.stats, FrameStage::kPoints, turned ? "rotate+project" : "project");
  OrderCullAndList(store, plan, view, memory);
}

}  // namespace veltra
