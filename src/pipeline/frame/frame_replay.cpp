/*
 * Redraws a frame step by step: BeginReplay resets the cursor and wipes the surface, then each
 * ReplayUpTo call carries on from where the cursor stands until the requested total has been
 * drawn. The cursor carries the position between calls, so BeginReplay has to come first. With
 * Depth Test on a raster surface the elements go through the depth test; otherwise they are
 * painted over one another in array order.
 */
#include "pipeline/frame/frame_replay.h"

#include <algorithm>
#include <array>

#include "pipeline/bands/draw_list.h"
#include "pipeline/drawing/depth_raster.h"
#include "pipeline/drawing/shading.h"
#include "pipeline/raster/raster_surface.h"

namespace veltra {
namespace {

bool Triangles(const ViewState& view) { return view.DisplayType == 2 || view.DisplayType == 3; }

// Null both when Depth Test is off and when the surface is not a RasterSurface, so the callers
// fall back to painter's order in either case.
RasterSurface* DepthTarget(const ViewState& view, Surface& surface) {
  return view.DepthTest != 0 ? dynamic_cast<RasterSurface*>(&surface) : nullptr;
}

// Element index drawn in painter's order through the surface; false when it is not drawn.
bool DrawOnePainted(const ModelStore& store, const ViewState& view, const TriangleStyle& style,
                    Surface& surface, std::size_t index) {
  if (view.DisplayType == 1) {
    const PointDisc d = DiscOf(view, store.DrawPoints[index]);
    surface.Ellipse(d.x1, d.y1, d.x2, d.y2, d.color, d.color);
    return true;
  }
  return DrawTriangleThrough(store, view, style, surface, index);
}

}  // namespace

std::int64_t ReplayLength(const ModelStore& store, const ViewState& view) {
  if (view.DisplayType == 1) return std::max(store.PointCount(), 0);
  if (!Triangles(view)) return 0;
  const TriangleStyle style = StyleOf(view);
  std::int64_t drawn = 0;
  // Starts at 1 because element 0 is not one of the model's triangles.
  for (std::size_t j = 1; j < store.Triangles.size(); ++j)
    drawn += style.drawn(store.Triangles[j]) ? 1 : 0;
  return drawn;
}

void BeginReplay(const ModelStore& store, const ViewState& view, Surface& surface,
                 FrameMemory& memory, ReplayCursor& cursor) {
  cursor = {};
  surface.Clear();
  if (RasterSurface* raster = DepthTarget(view, surface))
    BeginDepthTested(store, view, *raster, memory);
  surface.Show();
}

void ReplayUpTo(const ModelStore& store, const ViewState& view, Surface& surface,
                FrameMemory& memory, ReplayCursor& cursor, std::int64_t count) {
  const std::size_t size = view.DisplayType == 1 ? store.DrawPoints.size()
                           : Triangles(view)     ? store.Triangles.size()
                                                 : 0;
  RasterSurface* raster = DepthTarget(view, surface);
  const TriangleStyle style = FrameStyleOf(store, view, memory);
  // count is a total since BeginReplay, not a step: with shown at 5 and count at 8, three more are
  // drawn. A skipped element moves next but not shown, so a culled triangle uses up no step.
  while (cursor.shown < count && cursor.next < size) {
    const std::size_t index = cursor.next++;
    const bool drawn = raster != nullptr
                           ? DrawOneDepthTested(store, view, *raster, memory, index)
                           : DrawOnePainted(store, view, style, surface, index);
    if (drawn) ++cursor.shown;
  }
  surface.Show();
}

}  // namespace veltra
