/*
 * Runs one frame step by step: turn the points about the chosen axes, order or copy what will be
 * drawn, cull, project to the screen and issue the surface calls. Both pipeline entry points share
 * Rest for the steps after rotation, and Rest ends in Draw, which ReferenceDraw also exposes
 * alone. The steps pass their results on through the store, so their order matters: Draw reads
 * positions, facing and record order as it finds them. Points and triangles are numbered from 1,
 * and slot 0 is never drawn.
 */
#include "reference_pipeline.h"

#include "pipeline/drawing/depth_sort.h"
#include "pipeline/drawing/shading.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/geometry/culling.h"
#include "pipeline/geometry/projection.h"

namespace veltra::testing {
namespace {

void SortPoints(ModelStore& store) {
  for (std::size_t i = 1; i < store.Points.size(); ++i) store.DrawPoints[i] = store.Points[i];
  // An empty model must not reach the quicksort: with lo = 1 and hi = 0 it would take its pivot
  // from index 1, past the lone slot 0.
  if (store.PointCount() > 1) PlainQuicksort(store.DrawPoints, 1, store.PointCount(), ComparePointDepth);
}

void SortTriangles(ModelStore& store) {
  for (std::size_t j = 1; j < store.Triangles.size(); ++j) {
    ModelTriangle& t = store.Triangles[j];
    auto z = [&store](std::int32_t v) -> double {
      if (v < 1 || v > store.PointCount()) return 0.0;
      return store.Points[static_cast<std::size_t>(v)].z;
    };
    // The depth is the mean z, summed in double and rounded to float once; a vertex number out of
    // range counts as 0, so z values 3, 6 and a bad index give 3. Keep the order of the sum, since
    // another order can change the last bit.
    t.depth = static_cast<float>((z(t.vertex2) + z(t.vertex1) + z(t.vertex3)) / 3);
  }
  // Unlike points, triangles are sorted in place, so the next frame starts from this order.
  if (store.TriangleCount() > 1)
    PlainQuicksort(store.Triangles, 1, store.TriangleCount(), CompareTriangleDepth);
}

SurfacePoint Corner(const ModelStore& store, const ViewState& view, std::int32_t v) {
  float sx = 0, sy = 0;
  // A vertex number out of range leaves both offsets at 0, which puts the corner on the graphic
  // centre.
  if (v >= 1 && v <= store.PointCount()) {
    sx = store.Points[static_cast<std::size_t>(v)].screenX;
    sy = store.Points[static_cast<std::size_t>(v)].screenY;
  }
  return {static_cast<float>(double{view.GraphicCentreX} + sx),
          static_cast<float>(double{view.GraphicCentreY} + sy)};
}

void Draw(const ModelStore& store, const ViewState& view, Surface& surface) {
  surface.Clear();
  if (view.DisplayType == 1) {
    for (std::size_t i = 1; i < store.DrawPoints.size(); ++i) {
      const ModelPoint& p = store.DrawPoints[i];
      std::int32_t color = view.Gradient != 0 ? p.gradientColor : view.PointColor;
      double r = view.PointSize;
      // A marker overrides the gradient as well as the plain colour, and widens the radius: with
      // PointSize 2, endMarker 1 gives radius 14 and a box 28 wide.
      if (view.Markers != 0 && p.endMarker == -1) {
        r += 4;
        color = 255;
      } else if (view.Markers != 0 && p.endMarker == 1) {
        r += 12;
        color = 65280;
      }
      const auto cx = static_cast<float>(double{view.GraphicCentreX} + p.screenX);
      const auto cy = static_cast<float>(double{view.GraphicCentreY} + p.screenY);
      surface.Ellipse(static_cast<float>(cx - r), static_cast<float>(cy - r),
                      static_cast<float>(cx + r), static_cast<float>(cy + r), color, color);
    }
  } else if (view.DisplayType == 2 || view.DisplayType == 3) {
    const std::vector<std::int32_t> shaded = ReferenceShadedFills(store, view);
    for (std::size_t j = 1; j < store.Triangles.size(); ++j) {
      const ModelTriangle& t = store.Triangles[j];
      const std::array<SurfacePoint, 3> v = {Corner(store, view, t.vertex1),
                                             Corner(store, view, t.vertex2),
                                             Corner(store, view, t.vertex3)};
      if (view.DisplayType == 2) {
        surface.Polygon(v, view.LineColor, std::nullopt);
        continue;
      }
      // Written as a negation so that a NaN facing is skipped along with zero and negative values.
      // Outline mode has already moved on and ignores facing.
      if (view.BackFace == 1 && !(t.facing > 0)) continue;
      const std::int32_t fill = !shaded.empty()      ? shaded[j]
                                : view.Gradient != 0 ? t.gradientColor
                                                     : view.TriangleColor;
      surface.Polygon(v, view.NoLine != 0.0f ? fill : view.LineColor, fill);
    }
  }
  surface.Show();
}

void Rest(ModelStore& store, const ViewState& view, Surface& surface) {
  // Points mode draws from DrawPoints, which a build leaves empty: made here, zeroed, it is
  // filled by the copy below.
  if (view.DisplayType == 1 && store.DrawPoints.size() != store.Points.size())
    store.DrawPoints.assign(store.Points.size(), ModelPoint{});
  if (view.DepthSort == 1 && view.DisplayType == 1) SortPoints(store);
  if (view.DepthSort == 1 && (view.DisplayType == 2 || view.DisplayType == 3)) SortTriangles(store);
  // Unsorted points are copied afresh for each frame too, otherwise DrawPoints would keep the
  // coordinates from before the latest rotation.
  if (view.DepthSort != 1 && view.DisplayType == 1)
    for (std::size_t i = 1; i < store.Points.size(); ++i) store.DrawPoints[i] = store.Points[i];
  if (view.BackFace == 1 && view.DisplayType == 3) CullBackfaces(store, view);
  ProjectToScreen(store, view);
  Draw(store, view, surface);
}

}  // namespace

void ReferenceDraw(const ModelStore& store, const ViewState& view, Surface& surface) {
  Draw(store, view, surface);
}

std::vector<std::int32_t> ReferenceShadedFills(const ModelStore& store, const ViewState& view) {
  std::vector<std::int32_t> fills;
  if (view.Shading == 0 || view.DisplayType != 3) return fills;
  for (std::size_t j = 0; j < store.Triangles.size(); ++j) {
    const ModelTriangle& t = store.Triangles[j];
    const std::int32_t fill = view.Gradient != 0 ? t.gradientColor : view.TriangleColor;
    const bool culled = view.BackFace == 1 && !(t.facing > 0);
    // Slot 0 gets an entry as well, so that fills[j] belongs to Triangles[j]. Sorting the
    // triangles afterwards would break that match.
    fills.push_back(j == 0 || culled ? fill : ShadedColor(fill, TriangleNormal(store, t)));
  }
  return fills;
}

void ReferencePipeline(ModelStore& store, const ViewState& view, Surface& surface,
                       const float& angle) {
  // The passes do not commute: a quarter turn about X and then Z takes (0, 1, 0) to (0, 0, 1),
  // while Z and then X takes it to (-1, 0, 0).
  if (view.RotateX != 0) RotateAroundX(store, angle);
  if (view.RotateY != 0) RotateAroundY(store, angle);
  if (view.RotateZ != 0) RotateAroundZ(store, angle);
  Rest(store, view, surface);
}

void ReferenceShortPipeline(ModelStore& store, const ViewState& view, Surface& surface) {
  // Draw clears and shows on its own, so a recorded call list starts with two clears and ends with
  // two shows.
  surface.Clear();
  Rest(store, view, surface);
  surface.Show();
}

}  // namespace veltra::testing
