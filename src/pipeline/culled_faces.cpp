/*
 * Sorts the triangles in one pass into two paint counters of the surface's size, one for those the
 * style draws and one for those it culls, then merges the two counts into the finished picture
 * pixel by pixel.
 */
#include "pipeline/culled_faces.h"

#include "pipeline/draw_list.h"
#include "pipeline/paint_counts.h"
#include "pipeline/shading.h"

namespace veltra {

void AddCulledFaces(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                    FrameMemory& memory) {
  const TriangleStyle style = FrameStyleOf(store, view, memory);
  if (!style.cull) return;
  PaintCounter& front = memory.depth.paints;
  PaintCounter& culled = memory.depth.culled;
  front.Begin(surface.width(), surface.height());
  culled.Begin(surface.width(), surface.height());
  CountingSurface fronts(front), backs(culled);
  // The order of the triangles is of no matter here, since the counts are only asked whether they
  // are zero.
  for (std::size_t j = 1; j < store.Triangles.size(); ++j) {
    const ModelTriangle& t = store.Triangles[j];
    if (style.drawn(t)) {
      DrawTriangleThrough(store, view, style, fronts, j);
      continue;
    }
    const std::array<SurfacePoint, 3> v = {CornerOf(store, view, t.vertex1),
                                           CornerOf(store, view, t.vertex2),
                                           CornerOf(store, view, t.vertex3)};
    backs.Polygon(v, kCulledFaceColor, kCulledFaceColor);
  }
  const std::uint32_t grey = ToPixel(kCulledFaceColor);
  const std::vector<std::uint32_t>& under = culled.counts();
  const std::vector<std::uint32_t>& over = front.counts();
  std::uint32_t* out = surface.data();
  // A pixel with counts under 2 and over 0 turns grey; with under 2 and over 1 it keeps its
  // colour.
  for (std::size_t i = 0; i < under.size(); ++i)
    if (under[i] != 0 && over[i] == 0) out[i] = grey;
}

}  // namespace veltra
