/*
 * Draws a frame either depth-tested or in bands and, with PainterErrors set, draws it again the
 * other way into memory.depth.other to mark where the two pictures differ. EndDrawingStats
 * separately closes the draw stage and works out the number of primitives from the display type
 * and the culled count.
 */
#include "pipeline/frame_picture.h"

#include <algorithm>

#include "pipeline/banded_drawing.h"
#include "pipeline/depth_raster.h"
#include "pipeline/painter_errors.h"

namespace veltra {
namespace {

void DrawInOrder(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                 FrameMemory& memory, bool fresh, bool depthTested) {
  if (depthTested)
    DrawDepthTested(store, view, surface, memory, fresh);
  else
    DrawBanded(store, view, surface, memory);
}

}  // namespace

void DrawPicture(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                 FrameMemory& memory, bool fresh) {
  const bool depthTested = view.DepthTest != 0;
  DrawInOrder(store, view, surface, memory, fresh, depthTested);
  if (view.PainterErrors == 0) return;
  RasterSurface& other = memory.depth.other;
  // Resized only when the dimensions differ, so frames of the same size reuse this surface.
  if (other.width() != surface.width() || other.height() != surface.height())
    other.Resize(surface.width(), surface.height());
  // The background has to match as well, or pixels that neither drawing touched could count as
  // differences.
  other.SetBackColor(surface.backColor());
  other.Clear();
  DrawInOrder(store, view, other, memory, fresh, !depthTested);
  memory.stats.errorPixels = MarkDifferences(surface, other);
  memory.stats.pixels = static_cast<std::int64_t>(surface.width()) * surface.height();
}

void EndDrawingStats(FrameStats& stats, const ModelStore& store, const ViewState& view) {
  if (!stats.measuring) return;
  EndStage(stats, FrameStage::kDraw, "draw");
  const std::int64_t points = std::max(store.PointCount(), 0);
  const std::int64_t triangles = std::max(store.TriangleCount(), 0);
  stats.drawn = 0;
  if (view.DisplayType == 1) stats.drawn = points;
  // The full count, from which surfaces mode with culling then takes the culled triangles: 100
  // with 37 culled leave 63, and a negative culled count takes off nothing.
  if (view.DisplayType == 2 || view.DisplayType == 3) stats.drawn = triangles;
  // Culling removes the triangles it counted; without triangles it has not run.
  if (view.DisplayType == 3 && view.BackFace == 1 && triangles > 0)
    stats.drawn = std::max<std::int64_t>(0, triangles - std::max<std::int64_t>(stats.culled, 0));
}

}  // namespace veltra
