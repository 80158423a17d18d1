#include <algorithm>

#include "model/check.h"
#include "pipeline/bands/draw_list.h"
#include "pipeline/drawing/banded_drawing.h"
#include "pipeline/drawing/draw_model.h"
#include "pipeline/drawing/frame_picture.h"
#include "pipeline/drawing/shading.h"
#include "pipeline/raster/raster_surface.h"

namespace veltra {
namespace {

void DrawPointsThrough(const ModelStore& store, const ViewState& view, Surface& surface) {
  for (std::size_t i = 1; i < store.DrawPoints.size(); ++i) {
    const PointDisc d = DiscOf(view, store.DrawPoints[i]);
    surface.Ellipse(d.x1, d.y1, d.x2, d.y2, d.color, d.color);
  }
}

void DrawTrianglesThrough(const ModelStore& store, const ViewState& view, Surface& surface,
                          const TriangleStyle& style) {
  for (std::size_t j = 1; j < store.Triangles.size(); ++j)
    DrawTriangleThrough(store, view, style, surface, j);
}

}  // namespace

void DrawModelThrough(const ModelStore& store, const ViewState& view, Surface& surface,
                      const TriangleStyle& style) {
  surface.Clear();
  if (view.DisplayType == 1) DrawPointsThrough(store, view, surface);
  if (view.DisplayType == 2 || view.DisplayType == 3)
    DrawTrianglesThrough(store, view, surface, style);
  surface.Show();
}

void DrawFrame(const ModelStore& store, const ViewState& view, Surface& surface,
               FrameMemory& memory, bool prepared) {
  // Colours a build left for later are made before a frame shows them.
  VELTRA_ASSERT(view.Gradient == 0 || !store.Pending.colours);
  PrepareLaboratory(store, view, memory, prepared);
  auto* raster = dynamic_cast<RasterSurface*>(&surface);
  if (raster == nullptr) {
    // Only a raster surface is depth-tested: any other is drawn in painter's order.
    DrawModelThrough(store, view, surface, FrameStyleOf(store, view, memory));
    EndDrawingStats(memory.stats, store, view);
    return;
  }
  // A list the frame cut into strips for a picture of other rows is made anew from the store.
  if (!prepared || !DrawListFits(memory, view, raster->height())) {
    memory.pictureHeight = raster->height();
    PrepareDrawList(store, view, memory);
  }
  memory.pictureHeight = raster->height();
  const bool triangles = view.DisplayType == 2 || view.DisplayType == 3;
  // The bands of either drawing clear their own rows; the picture of no mode is the background.
  if (!(triangles || view.DisplayType == 1)) raster->Clear();
  DrawPicture(store, view, *raster, memory);
  EndDrawingStats(memory.stats, store, view);
  raster->Show();
}

void DrawModel(const ModelStore& store, const ViewState& view, Surface& surface,
               FrameMemory& memory) {
  BeginFrameStats(memory.stats, view.StageReadout != 0);
  DrawFrame(store, view, surface, memory, false);
}

}  // namespace veltra
