#include "pipeline/drawing/frame_picture.h"

#include <algorithm>

#include "pipeline/depth/depth_image.h"
#include "pipeline/depth/painter_errors.h"
#include "pipeline/drawing/banded_drawing.h"
#include "pipeline/drawing/depth_raster.h"
#include "pipeline/drawing/lab_views.h"
#include "pipeline/drawing/shading.h"
#include "pipeline/workers/worker_pool.h"

namespace veltra {
namespace {

void DrawInOrder(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                 FrameMemory& memory, bool depthTested) {
  if (depthTested)
    DrawDepthTested(store, view, surface, memory);
  else
    DrawBanded(store, view, surface, memory);
}

}  // namespace

void PackWorkingCoords(const ModelStore& store, FrameCoords& coords) {
  const std::size_t n = store.Points.size();
  coords.size = std::max<std::size_t>(n, 1);
  // The coordinates a frame keeps beside the records are these already.
  const std::shared_ptr<PackedVertices::Array>& working = store.Points.WorkingCoords();
  if (working != nullptr && working->size() == coords.size) {
    coords.xyz.Share(working);
    return;
  }
  coords.xyz.resize(coords.size);
  coords.xyz[0] = {0, 0, 0};
  ForEachPiece(1, n, 65536, [&](std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i)
      coords.xyz[i] = {store.Points[i].x, store.Points[i].y, store.Points[i].z};
  });
}

void PrepareLaboratory(const ModelStore& store, const ViewState& view, FrameMemory& memory,
                       bool packed) {
  // The frame has packed the working coordinates and made the shaded fills on its way.
  if (packed) return;
  const bool triangles = view.DisplayType == 2 || view.DisplayType == 3;
  const bool corners = view.DepthTest != 0 || view.PainterErrors != 0 || ShadesSurfaces(view);
  // The depth test's keys and shading read the working coordinates (the draw list packs the
  // screen positions itself).
  if (triangles && corners) PackWorkingCoords(store, memory.coords);
  PrepareShading(store, view, memory);
}

namespace {

void DrawOrderedPicture(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                        FrameMemory& memory) {
  const bool depthTested = view.DepthTest != 0;
  DrawInOrder(store, view, surface, memory, depthTested);
  if (view.PainterErrors == 0) return;
  RasterSurface& other = memory.depth.other;
  if (other.width() != surface.width() || other.height() != surface.height())
    other.Resize(surface.width(), surface.height());
  other.SetBackColor(surface.backColor());
  // Either drawing clears the rows of its bands; the picture of no mode is the background.
  if (view.DisplayType != 1 && view.DisplayType != 2 && view.DisplayType != 3) other.Clear();
  DrawInOrder(store, view, other, memory, !depthTested);
  memory.stats.errorPixels = MarkDifferences(surface, other);
  memory.stats.pixels = static_cast<std::int64_t>(surface.width()) * surface.height();
}

}  // namespace

void DrawPicture(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                 FrameMemory& memory) {
  // The overdraw map stands in for the picture; the depth image and the culled faces change
  // the picture drawn.
  if (view.Overdraw != 0) {
    DrawOverdrawMap(store, view, surface, memory);
    return;
  }
  DrawOrderedPicture(store, view, surface, memory);
  const bool drawsMode = view.DisplayType >= 1 && view.DisplayType <= 3;
  if (view.DepthImage != 0 && view.DepthTest != 0 && drawsMode)
    PaintDepthImage(memory.depth.front, surface);
  if (view.ShowCulled != 0) AddCulledFaces(store, view, surface, memory);
}

void EndDrawingStats(FrameStats& stats, const ModelStore& store, const ViewState& view) {
  if (!stats.measuring) return;
  EndStage(stats, FrameStage::kDraw, "draw");
  const std::int64_t points = std::max(store.PointCount(), 0);
  const std::int64_t triangles = std::max(store.TriangleCount(), 0);
  stats.drawn = 0;
  if (view.DisplayType == 1) stats.drawn = points;
  if (view.DisplayType == 2 || view.DisplayType == 3) stats.drawn = triangles;
  // Culling removes the triangles it counted; without triangles it has not run.
  if (view.DisplayType == 3 && view.BackFace == 1 && triangles > 0)
    stats.drawn = std::max<std::int64_t>(0, triangles - std::max<std::int64_t>(stats.culled, 0));
}

}  // namespace veltra
