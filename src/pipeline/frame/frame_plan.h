#pragma once
// What one frame of the fast path does, fixed once from the model, the view and the turns,
// shared by its passes over the points and over the triangles.
#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/bands/draw_list.h"
#include "pipeline/frame/fast_frame.h"
#include "pipeline/geometry/projection.h"

namespace veltra {

struct FramePlan {
  FrameTurns turns;
  // With turns.twoFrames and a triangle sort: each point's z after the turn about X alone,
  // indexed like Points (element 0 the origin's), from which the first frame's depths come.
  float* firstZ = nullptr;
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

  bool turned() const { return turns.x || turns.y || turns.z; }
};

FramePlan PlanOf(const ModelStore& store, const ViewState& view, const FrameTurns& turns);

// Asks for the cache line at p ahead of its use.
inline void Prefetch(const void* p) { __builtin_prefetch(p, 0, 0); }

// Points mode: DrawPoints := Points in depth order (or as they are), then projected, and the
// draw list's discs made on the way.
void FillDrawPoints(ModelStore& store, const FramePlan& plan, const ViewState& view,
                    FrameMemory& memory);

}  // namespace veltra
