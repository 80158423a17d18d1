/*
 * Draws small hand-built models and checks what reaches the surface, in one of two ways: colours
 * are counted or probed on a 60 x 60 raster, or the call names gathered by a recording surface are
 * compared. The tests start from TestView and override the fields they are about, then run the
 * short pipeline, the full pipeline or DrawModel alone. Tests that loop over cases keep one
 * FrameMemory for the whole loop, so later cases run in buffers that earlier ones have used.
 * Gradient colours are read from the store after the frame, not written down as constants.
 */
#include <gtest/gtest.h>

#include "pipeline/frame/pipeline.h"
#include "pipeline/raster/raster_surface.h"
#include "pipeline_fixtures.h"
#include "recording_surface.h"

namespace veltra {
namespace {

using testing::BuildModel;

// Differs from the marker, point and gradient colours compared below, so a drawn pixel cannot be
// mistaken for background.
constexpr std::int32_t kBack = 0x202020;

RasterSurface Surface60() {
  RasterSurface s(60, 60);
  s.SetBackColor(kBack);
  return s;
}

int CountColor(const RasterSurface& s, std::int32_t color) {
  int n = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) n += s.pixel(x, y) == color;
  return n;
}

// The length comes from a alone, so b must hold at least as many pixels; both are 60 x 60 here.
bool SamePixels(const RasterSurface& a, const RasterSurface& b) {
  return std::equal(a.data(), a.data() + a.width() * a.height(), b.data());
}

// Discs of radius r cover (2r+1)^2 minus the corners outside the circle.
int DiscPixels(int r) {
  // For r = 1 this gives 5: the centre and its four neighbours, as a corner has 1 + 1 > 1.
  int n = 0;
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x) n += x * x + y * y <= r * r;
  return n;
}

TEST(DrawModel, MarkersEnlargeTheFirstPointInRedAndTheLastInGreen) {
  FrameMemory memory;
  struct Case {
    std::int32_t markers;
    int red, green, point;
  };
  // The centres fall on (10, 10), (30, 30) and (45, 45). The enlarged discs span 5 to 15 and 32 to
  // 58 on both axes and the middle one 29 to 31, so none overlap or leave the raster and whole
  // discs can be counted. With markers on, just the middle point keeps the point colour.
  for (const Case c : {Case{1, DiscPixels(5), DiscPixels(13), DiscPixels(1)},
                       Case{0, 0, 0, 3 * DiscPixels(1)}}) {
    SCOPED_TRACE(c.markers);
    ModelStore store;
    BuildModel(store, {{-20, -20, 0}, {0, 0, 0}, {15, 15, 0}}, {});
    ViewState view = testing::TestView(30, 30);
    view.DisplayType = 1;
    view.PointSize = 1;
    view.Markers = c.markers;
    view.PointColor = 0x00ffff;
    RasterSurface s = Surface60();
    RunShortPipeline(store, view, s, memory);
    // Colours match as whole values: 0x00ffff contains both 255 and 65280 but counts as neither.
    EXPECT_EQ(CountColor(s, 255), c.red);
    EXPECT_EQ(CountColor(s, 65280), c.green);
    EXPECT_EQ(CountColor(s, 0x00ffff), c.point);
    EXPECT_EQ(s.pixel(10, 10), c.markers ? 255 : 0x00ffff);  // the first point's centre
  }
}

TEST(DrawModel, MarkersPlayNoPartInLinesAndSurfaces) {
  FrameMemory memory;
  for (std::int32_t mode : {2, 3}) {
    ModelStore store;
    testing::BuildCube(store);
    ViewState view = testing::TestView(30, 30);
    view.DisplayType = mode;
    // Both pictures come from the same store and view, with Markers as the sole setting changed
    // between the runs.
    RasterSurface with = Surface60(), without = Surface60();
    view.Markers = 1;
    RunShortPipeline(store, view, with, memory);
    view.Markers = 0;
    RunShortPipeline(store, view, without, memory);
    EXPECT_TRUE(SamePixels(with, without)) << mode;
  }
}

TEST(DrawModel, NoLineWithGradientLeavesNoVisibleEdges) {
  FrameMemory memory;
  // Two triangles side by side at different heights, hence two gradient colours.
  const std::vector<testing::Xyz> points = {{-20, -20, 0}, {0, -20, 0}, {-20, 10, 0},
                                            {2, -20, 9}, {22, -20, 9}, {2, 10, 9}};
  for (const float noLine : {1.0f, 0.0f}) {
    SCOPED_TRACE(noLine);
    ModelStore store;
    BuildModel(store, points, {{1, 2, 3}, {4, 5, 6}});
    ViewState view = testing::TestView(30, 30);
    view.DisplayType = 3;
    view.BackFace = 0;
    view.Gradient = 1;
    view.NoLine = noLine;
    RasterSurface s = Surface60();
    RunShortPipeline(store, view, s, memory);
    // Slot 0 holds no model triangle, so the two triangles are 1 and 2. Equal colours would make
    // the pixel checks below meaningless, hence the assertion.
    const std::int32_t c1 = store.Triangles[1].gradientColor, c2 = store.Triangles[2].gradientColor;
    ASSERT_NE(c1, c2);
    // Counts pixels that are neither background nor one of the two fills, which catches edges
    // drawn in a colour other than LineColor too.
    int other = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) {
        const std::int32_t p = s.pixel(x, y);
        other += p != kBack && p != c1 && p != c2;
      }
    EXPECT_EQ(CountColor(s, view.LineColor) > 0, noLine == 0.0f);
    EXPECT_EQ(other > 0, noLine == 0.0f);
    // The legs are 20 and 30, an area of about 300 pixels, so 100 leaves room for outlines over
    // the fill and still proves that the triangle was painted.
    EXPECT_GT(CountColor(s, c1), 100);
  }
}

TEST(DrawModel, LinesModeDrawsEveryTriangleWhateverCulling) {
  FrameMemory memory;
  ModelStore store;
  testing::BuildCube(store);
  for (ModelTriangle& t : store.Triangles) t.facing = -1;  // as if all faced away
  ViewState view = testing::TestView(30, 30);
  view.DisplayType = 2;
  view.BackFace = 1;
  view.DepthSort = 0;
  testing::RecordingSurface calls;
  RunShortPipeline(store, view, calls, memory);
  // Six faces of two triangles each. A drawing pass that consulted facing would have skipped them
  // all.
  EXPECT_EQ(std::count(calls.calls.begin(), calls.calls.end(), "outline"), 12);
  EXPECT_EQ(store.Triangles[1].facing, -1);  // no culling pass ran either
}

TEST(DrawModel, SurfacesWithCullingSkipTrianglesFacingAwayOrEdgeOn) {
  FrameMemory memory;
  ModelStore store;
  testing::BuildCube(store);
  ViewState view = testing::TestView(30, 30);
  view.DisplayType = 3;
  view.DepthSort = 0;
  testing::RecordingSurface calls;
  view.BackFace = 1;
  RunShortPipeline(store, view, calls, memory);
  // Unturned, only the far face z = -50 looks at the eye; the side faces are edge-on.
  EXPECT_EQ(std::count(calls.calls.begin(), calls.calls.end(), "polygon"), 2);
  // The recorder appends, so without this the second count would include the first two polygons
  // and come to 14.
  calls.calls.clear();
  view.BackFace = 0;
  RunShortPipeline(store, view, calls, memory);
  EXPECT_EQ(std::count(calls.calls.begin(), calls.calls.end(), "polygon"), 12);
}

TEST(DrawModel, PaintersOrderPutsTheNearestTriangleOnTop) {
  FrameMemory memory;
  // Triangle 1 is nearer (z = 40) but comes first in the array.
  const std::vector<testing::Xyz> points = {{-20, -20, 40}, {20, -20, 40}, {-20, 20, 40},
                                            {-25, -25, -40}, {25, -25, -40}, {-25, 25, -40}};
  for (const std::int32_t sort : {1, 0}) {
    ModelStore store;
    BuildModel(store, points, {{1, 2, 3}, {4, 5, 6}});
    ViewState view = testing::TestView(30, 30);
    view.DisplayType = 3;
    view.BackFace = 0;
    view.Gradient = 1;
    view.DepthSort = sort;
    RasterSurface s = Surface60();
    RunShortPipeline(store, view, s, memory);
    const std::int32_t nearColor = sort ? store.Triangles[2].gradientColor : 255;
    // Pixel (22, 22) is model position (-8, -8), which both triangles cover, so its colour tells
    // which was painted last. Unsorted, array order holds and the farther second triangle ends on
    // top.
    EXPECT_EQ(s.pixel(22, 22), sort ? nearColor : 16711680) << sort;
  }
}

TEST(DrawModel, ModelsWithoutTrianglesShowOnlyTheirPointsOrNothing) {
  FrameMemory memory;
  struct Case {
    std::int32_t mode;
    bool built;
    int points;
  };
  for (const Case c : {Case{1, true, 1}, Case{2, true, 0}, Case{3, true, 0}, Case{1, false, 0},
                       Case{2, false, 0}, Case{3, false, 0}, Case{0, true, 0}, Case{4, true, 0}}) {
    ModelStore store;
    if (c.built) BuildModel(store, {{0, 0, 0}}, {});
    ViewState view = testing::TestView(30, 30);
    view.DisplayType = c.mode;
    view.PointColor = 0x00ffff;
    RasterSurface s = Surface60();
    s.Polygon({SurfacePoint{0, 0}, {59, 0}, {0, 59}}, 1, 1);  // the clear must remove it
    // The point lies at the origin, so the turn does not move it.
    RunPipeline(store, view, s, view.Angle, memory);
    // All 3600 pixels must be background except one disc in the single case that shows a point;
    // any remnant of the polygon drawn beforehand would lower the count.
    EXPECT_EQ(CountColor(s, kBack), 3600 - c.points * DiscPixels(view.PointSize)) << c.mode;
  }
}

TEST(DrawModel, OtherDisplayTypesDrawOnlyTheClearedArea) {
  FrameMemory memory;
  for (std::int32_t mode : {0, 4, -3}) {
    ModelStore store;
    testing::BuildCube(store);
    ViewState view = testing::TestView(30, 30);
    view.DisplayType = mode;
    testing::RecordingSurface calls;
    DrawModel(store, view, calls, memory);
    // Comparing the whole list fixes the order as well and rules out extra calls, even though the
    // cube has triangles to draw.
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"clear", "show"})) << mode;
  }
}

}  // namespace
}  // namespace veltra
