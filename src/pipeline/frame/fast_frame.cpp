#include "pipeline/frame/fast_frame.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "model/check.h"
#include "model/model_build.h"
#include "pipeline/bands/band_painting.h"
#include "pipeline/bands/draw_list.h"
#include "pipeline/depth/depth_list.h"
#include "pipeline/drawing/banded_drawing.h"
#include "pipeline/drawing/depth_keys.h"
#include "pipeline/drawing/depth_sort.h"
#include "pipeline/drawing/frame_stats.h"
#include "pipeline/drawing/shading.h"
#include "pipeline/frame/frame_plan.h"
#include "pipeline/geometry/culling.h"
#include "pipeline/geometry/frame_coords.h"
#include "pipeline/geometry/packed_sort.h"
#include "pipeline/geometry/point_weld.h"
#include "pipeline/geometry/projection.h"
#include "pipeline/geometry/rotation.h"
#include "pipeline/workers/worker_pool.h"

namespace veltra {
namespace {

constexpr std::size_t kGrain = 32768;
// After a sort the triangles name their points in no useful order, so the vertex reads miss
// the cache; asking for the points this many triangles ahead keeps several misses in flight.
constexpr std::size_t kAhead = 12;

}  // namespace

FrameTurns TurnsOf(const ViewState& view, const float& angle) {
  FrameTurns turns;
  turns.x = view.RotateX != 0;
  turns.y = view.RotateY != 0;
  turns.z = view.RotateZ != 0;
  turns.aboutX = turns.aboutY = turns.aboutZ = TurnOf(angle);
  return turns;
}

FramePlan PlanOf(const ModelStore& store, const ViewState& view, const FrameTurns& turns) {
  FramePlan plan;
  plan.turns = turns;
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

namespace {

// Points i and i + 1 turned side by side.
template <class Point>
inline void TurnTwo(Point& a, Point& b, const FramePlan& plan, float* firstZ) {
  const FrameTurns& t = plan.turns;
  PointPair p{{a.x, b.x}, {a.y, b.y}, {a.z, b.z}};
  if (t.x) TurnPairAboutX(p, t.aboutX);
  if (firstZ != nullptr) firstZ[0] = static_cast<float>(p.z[0]), firstZ[1] = static_cast<float>(p.z[1]);
  if (t.y) TurnPairAboutY(p, t.aboutY);
  if (t.z) TurnPairAboutZ(p, t.aboutZ);
  a.x = static_cast<float>(p.x[0]), a.y = static_cast<float>(p.y[0]), a.z = static_cast<float>(p.z[0]);
  b.x = static_cast<float>(p.x[1]), b.y = static_cast<float>(p.y[1]), b.z = static_cast<float>(p.z[1]);
}

// Points i in [begin, end) turned, two at a time (records in points mode, the working
// coordinates otherwise).
template <class Point>
void TurnPiece(Point* points, const FramePlan& plan, std::size_t begin, std::size_t end) {
  VELTRA_ASSERT(begin >= 1 && begin <= end);
  const FrameTurns& t = plan.turns;
  float* firstZ = plan.firstZ;
  std::size_t i = begin;
  for (; i + 1 < end; i += 2)
    TurnTwo(points[i], points[i + 1], plan, firstZ != nullptr ? firstZ + i : nullptr);
  for (; i < end; ++i) {
    Point& p = points[i];
    if (t.x) TurnAboutX(p, t.aboutX);
    if (firstZ != nullptr) firstZ[i] = p.z;
    if (t.y) TurnAboutY(p, t.aboutY);
    if (t.z) TurnAboutZ(p, t.aboutZ);
  }
}

// Records 1..n - 1 brought up to the working coordinates of a frame outside points mode:
// x, y, z, and their projection by the frame's rule as screenX, screenY.
SettlePoints SettleProjected(const ProjectionRule& rule) {
  return [rule](ModelPoint* records, const Vertex3* xyz, std::size_t n) {
    for (std::size_t i = 1; i < n; ++i) {
      ModelPoint& p = records[i];
      p.x = xyz[i].x, p.y = xyz[i].y, p.z = xyz[i].z;
      const SurfacePoint s = Project(rule, p.x, p.y, p.z);
      p.screenX = s.x;
      p.screenY = s.y;
    }
  };
}

// The working coordinates the frame starts from, in coords.xyz: the store's own when it keeps
// them (true), else packed from the records into an array the store then keeps.
bool BeginWorking(ModelStore& store, FrameCoords& coords) {
  const std::size_t n = store.Points.size();
  coords.size = std::max<std::size_t>(n, 1);
  const std::shared_ptr<PackedVertices::Array>& kept = store.Points.WorkingCoords();
  if (kept != nullptr && kept->size() == coords.size) {
    coords.xyz.Share(kept);
    return true;
  }
  const std::vector<ModelPoint>& records = store.Points.Changing();
  coords.xyz.resize(coords.size);
  coords.xyz[0] = {0, 0, 0};
  Vertex3* xyz = coords.xyz.data();
  ForEachPiece(1, n, kGrain, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) xyz[i] = {records[i].x, records[i].y, records[i].z};
  });
  return false;
}

// The weld of the kept working coordinates, found at the second frame that turns them (a
// change to the model between every two frames never pays for a search).
PointWeld& WeldOf(ModelStore& store, const Vertex3* xyz, std::size_t n) {
  if (store.Points.Weld() == nullptr) store.Points.KeepWeld(std::make_shared<PointWeld>(WeldPoints(xyz, n)));
  return *store.Points.Weld();
}

// Every position turned once, chunk by chunk, and handed to the chunk's points (with its z
// after the first turn, when the frame stands for two).
void TurnWelded(PointWeld& weld, const FramePlan& plan, Vertex3* xyz, std::size_t n) {
  ForEachPiece(0, weld.chunks.size(), 1, [&](std::size_t first, std::size_t last) {
    std::vector<float> placeZ;
    FramePlan turn = plan;
    for (std::size_t k = first; k < last; ++k) {
      // The positions turn with their points, so the weld holds from frame to frame.
      std::vector<Vertex3>& places = weld.chunks[k].places;
      if (plan.firstZ != nullptr) placeZ.resize(places.size());
      turn.firstZ = plan.firstZ != nullptr ? placeZ.data() : nullptr;
      TurnPiece(places.data(), turn, 1, places.size());
      const std::uint16_t* placeOf = weld.placeOf.data();
      for (std::size_t i = ChunkBegin(k), end = ChunkEnd(k, n); i < end; ++i) {
        xyz[i] = places[placeOf[i]];
        if (plan.firstZ != nullptr) plan.firstZ[i] = placeZ[placeOf[i]];
      }
    }
  });
}

// The first pass over the points: turned. In points mode the records themselves; otherwise
// the working coordinates, which coords then holds, the records following them when read.
void TurnAndProject(ModelStore& store, const FramePlan& plan, FrameCoords& coords) {
  const std::size_t n = store.Points.size();
  if (plan.pointsMode) {
    coords.size = 0;
    ModelPoint* points = store.Points.data();
    if (plan.turned())
      ForEachPiece(1, n, kGrain, [&](std::size_t begin, std::size_t end) { TurnPiece(points, plan, begin, end); });
    return;
  }
  const bool kept = BeginWorking(store, coords);
  Vertex3* xyz = coords.xyz.data();
  PointWeld* weld = kept && plan.turned() ? &WeldOf(store, xyz, n) : nullptr;
  if (weld != nullptr && weld->pays)
    TurnWelded(*weld, plan, xyz, n);
  else if (plan.turned())
    ForEachPiece(1, n, kGrain, [&](std::size_t begin, std::size_t end) { TurnPiece(xyz, plan, begin, end); });
  if (n >= 1) store.Points.KeepWorking(coords.xyz.Shared(), SettleProjected(plan.rule));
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
      float key = t.depth;
      if (plan.firstZ != nullptr) {
        // The first of two frames sorts first, by its own depths; this one's wait beside.
        const float* z = plan.firstZ;
        key = DepthOf(z[coords.Slot(t.vertex1)], z[coords.Slot(t.vertex2)], z[coords.Slot(t.vertex3)]);
        ordered = ordered && !std::isnan(key);
        memory.laterDepths[j] = t.depth;
      }
      memory.keys[j - 1] = PackDepthKey(key, static_cast<std::int32_t>(j));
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
  if (plan.firstZ != nullptr) memory.laterDepths.resize(m);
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
                TriangleLists::Writer& out, DepthKeyList* keys) {
  ModelTriangle* gathered = moved.triangles;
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
    out.Add(r);
    if (keys != nullptr) keys->Add(memory.depth.corners[j].keys);
  }
}

template <class From>
void OrderAll(const ModelStore& store, const FramePlan& plan, FrameMemory& memory, From from,
              ModelTriangle* gathered) {
  const Moved moved{gathered, plan.shade ? memory.shadedFills.data() : nullptr};
  BeginDepthKeys(memory.depth, plan.depthKeys);
  const std::size_t m = store.Triangles.size();
  const std::size_t pieces = NumberedPieces(m - 1, kGrain);
  const int rows = memory.pictureHeight;
  memory.triangleLists.Begin(pieces, DrawListStrips(rows, m, plan.depthKeys), rows);
  ForEachOfPieces(1, m, pieces, [&](std::size_t begin, std::size_t end, std::size_t k) {
    TriangleLists::Writer out = memory.triangleLists.WriterOf(k);
    OrderPiece(store, plan, memory, begin, end, from, moved, out, DepthKeysBeside(memory.depth, k));
  });
}

// The keys of the later of two frames in the order the first one's sort left: the words keep
// their places and indices and take the depth of the triangle they name.
template <class Key, class Rekey>
void LaterKeys(Key* keys, std::size_t count, Rekey rekey) {
  ForEachPiece(0, count, kGrain, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) keys[k] = rekey(keys[k]);
  });
}

// The depth sort of the triangles (on packed words, or on plain pairs when some depth is not
// a number) and the move of every record, with the draw list made on the way. Standing for
// two frames, the first frame's sort runs first and the second starts from its order.
void SortTriangles(ModelStore& store, const FramePlan& plan, bool ordered, FrameMemory& memory) {
  const std::size_t m = store.Triangles.size();
  const auto count = static_cast<std::int64_t>(m - 1);
  const bool two = plan.firstZ != nullptr;
  const float* later = memory.laterDepths.data();
  std::vector<ModelTriangle>& out = memory.triangles;
  out.resize(m);
  out[0] = store.Triangles[0];
  if (ordered) {
    SortPackedKeys(memory.keys.data(), count);
    if (two) {
      LaterKeys(memory.keys.data(), m - 1, [later](std::uint64_t w) {
        const std::int32_t j = PackedIndex(w);
        return PackDepthKey(later[j], j);
      });
      SortPackedKeys(memory.keys.data(), count);
    }
    const std::uint64_t* keys = memory.keys.data();
    OrderAll(store, plan, memory, [keys](std::size_t k) {
      return static_cast<std::size_t>(PackedIndex(keys[k - 1]));
    }, out.data());
  } else {
    std::vector<DepthKey>& plain = memory.plainKeys;
    plain.resize(m - 1);
    for (std::size_t j = 1; j < m; ++j)
      plain[j - 1] = {two ? UnpackDepthKey(memory.keys[j - 1]) : store.Triangles[j].depth,
                      static_cast<std::int32_t>(j)};
    SortDepthKeys(plain.data(), count);
    if (two) {
      LaterKeys(plain.data(), m - 1, [later](DepthKey k) { return DepthKey{later[k.index], k.index}; });
      SortDepthKeys(plain.data(), count);
    }
    const DepthKey* keys = plain.data();
    OrderAll(store, plan, memory,
             [keys](std::size_t k) { return static_cast<std::size_t>(keys[k - 1].index); },
             out.data());
  }
  store.Triangles.swap(out);
}

// Depth order, culling and draw list of the triangles, with the culling pass's scratch normal
// left in element 0 of Points as that pass leaves it: the normal of the last triangle.
void OrderCullAndList(ModelStore& store, const FramePlan& plan, const ViewState& view,
                      FrameMemory& memory) {
  memory.triangleLists.Forget();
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
    const FrameCoords& c = memory.coords;
    const ModelTriangle& last = store.Triangles.back();
    const Vertex3 n = NormalOf(c.xyz[c.Slot(last.vertex1)], c.xyz[c.Slot(last.vertex2)],
                               c.xyz[c.Slot(last.vertex3)]);
    ModelPoint& scratch = store.Points.Unsettled()[0];  // the working coordinates leave it
    scratch.x = n.x;
    scratch.y = n.y;
    scratch.z = n.z;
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

void RunFrameGeometry(ModelStore& store, const ViewState& view, const FrameTurns& turns,
                      FrameMemory& memory) {
  VELTRA_ASSERT(DrawPointsInStep(store));
  FramePlan plan = PlanOf(store, view, turns);
  plan.style.shadedFills = BeginShadedFills(store, plan, memory);
  if (turns.twoFrames && plan.sortTriangles && store.Triangles.size() > 1) {
    memory.firstZ.resize(std::max<std::size_t>(store.Points.size(), 1));
    memory.firstZ[0] = 0;  // the origin's, for a vertex outside 1..N
    plan.firstZ = memory.firstZ.data();
  }
  TurnAndProject(store, plan, memory.coords);
  if (plan.pointsMode) {
    if (plan.turned()) EndStage(memory.stats, FrameStage::kPoints, "rotate");
    memory.discLists.Forget();
    PrepareDrawPoints(store);
    if (store.Points.size() > 1) FillDrawPoints(store, plan, view, memory);
    EndStage(memory.stats, FrameStage::kSort, plan.sort ? "sort+project" : "copy+project");
    return;
  }
  EndStage(memory.stats, FrameStage::kPoints, plan.turned() ? "rotate+project" : "project");
  OrderCullAndList(store, plan, view, memory);
}

}  // namespace veltra
