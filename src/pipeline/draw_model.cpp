/*
 * Draws a model onto a surface by one of two routes. A RasterSurface is painted in bands from the
 * draw list in the frame memory, which is made first unless the caller has it ready. Other
 * surfaces get one Ellipse or Polygon call per primitive, in stored order, so later ones land on
 * top. Both routes clear first and call Show last.
 */
#include <algorithm>

#include "pipeline/banded_drawing.h"
#include "pipeline/draw_list.h"
#include "pipeline/pipeline.h"
#include "pipeline/raster_surface.h"

namespace veltra {
namespace {

void DrawPointsThrough(const ModelStore& store, const ViewState& view, Surface& surface) {
  // Element 0 is not drawn, so a list of size 0 or 1 gives no discs.
  for (std::size_t i = 1; i < store.DrawPoints.size(); ++i) {
    const PointDisc d = DiscOf(view, store.DrawPoints[i]);
    surface.Ellipse(d.x1, d.y1, d.x2, d.y2, d.color, d.color);
  }
}

void DrawTrianglesThrough(const ModelStore& store, const ViewState& view, Surface& surface) {
  const TriangleStyle style = StyleOf(view);
  for (std::size_t j = 1; j < store.Triangles.size(); ++j) {
    const ModelTriangle& t = store.Triangles[j];
    // Culling applies only when DisplayType is 3 and BackFace is 1; a facing of exactly 0 is then
    // dropped too.
    if (!style.drawn(t)) continue;
    const std::array<SurfacePoint, 3> v = {CornerOf(store, view, t.vertex1),
                                           CornerOf(store, view, t.vertex2),
                                           CornerOf(store, view, t.vertex3)};
    if (style.surfaces)
      surface.Polygon(v, style.outline(t), style.fill(t));
    else
      surface.Polygon(v, style.outline(t), std::nullopt);
  }
}

}  // namespace

void DrawModelThrough(const ModelStore& store, const ViewState& view, Surface& surface) {
  surface.Clear();
  if (view.DisplayType == 1) DrawPointsThrough(store, view, surface);
  if (view.DisplayType == 2 || view.DisplayType == 3) DrawTrianglesThrough(store, view, surface);
  surface.Show();
}

void DrawFrame(const ModelStore& store, const ViewState& view, Surface& surface,
               FrameMemory& memory, bool prepared) {
  auto* raster = dynamic_cast<RasterSurface*>(&surface);
  if (raster == nullptr) {
    DrawModelThrough(store, view, surface);
    return;
  }
  // With prepared true the list is painted as it stands, so it must match this store and view, and
  // its strips, if cut, this surface's height.
  if (!prepared) PrepareDrawList(store, view, memory);
  const bool triangles = view.DisplayType == 2 || view.DisplayType == 3;
  // DrawBanded paints nothing in other modes, so without Clear the previous picture would stay.
  if (triangles || view.DisplayType == 1)
    DrawBanded(store, view, *raster, memory);  // clears each band itself
  else
    raster->Clear();
  raster->Show();
}

void DrawModel(const ModelStore& store, const ViewState& view, Surface& surface,
               FrameMemory& memory) {
  DrawFrame(store, view, surface, memory, false);
}

}  // namespace veltra
