#include <algorithm>

#include "pipeline/culling.h"
#include "pipeline/depth_sort.h"
#include "pipeline/pipeline.h"
#include "pipeline/projection.h"

namespace veltra {
namespace {

// Steps 4 to 7 of a frame: depth order, culling, projection, drawing.
void OrderCullProjectDraw(ModelStore& store, const ViewState& view, Surface& surface) {
  if (view.DepthSort == 1) {
    if (view.DisplayType == 1) SortPointsByDepth(store);
    if (view.DisplayType == 2 || view.DisplayType == 3) SortTrianglesByDepth(store);
  } else if (view.DisplayType == 1) {
    const std::size_t n = std::min(store.Points.size(), store.DrawPoints.size());
    for (std::size_t i = 1; i < n; ++i) store.DrawPoints[i] = store.Points[i];
  }
  if (view.BackFace == 1 && view.DisplayType == 3) CullBackfaces(store, view);
  ProjectToScreen(store, view);
  DrawModel(store, view, surface);
}

}  // namespace

void RunPipeline(ModelStore& store, const ViewState& view, Surface& surface, const float& angle) {
  if (view.RotateX != 0) RotateAroundX(store, angle);
  if (view.RotateY != 0) RotateAroundY(store, angle);
  if (view.RotateZ != 0) RotateAroundZ(store, angle);
  OrderCullProjectDraw(store, view, surface);
}

void RunShortPipeline(ModelStore& store, const ViewState& view, Surface& surface) {
  surface.Clear();
  OrderCullProjectDraw(store, view, surface);
  surface.Show();
}

}  // namespace veltra
