// Shading by the angle to the viewer, and what a frame notes about itself for the stage
// read-out.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "pipeline/drawing/shading.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/geometry/culling.h"
#include "pipeline/raster/raster_surface.h"
#include "pipeline_fixtures.h"
#include "sources/builtin_models.h"

namespace veltra {
namespace {

using testing::BuildModel;

// Tests shading in two steps, first the colour function on its own, then whole pictures drawn with
// shading on and off, and after that the counts and timings a frame leaves in its memory. The
// picture tests draw a copy of a model on a 200 by 160 surface and judge the result by reading the
// pixels back. Pixels in the background or line colour are told apart by value alone, so a fill
// must match neither to be counted. The frame memory is shared between successive draws, and the
// read-out tests look at its stats after each run.
constexpr std::int32_t kBack = 0x000000;

// Red sits in the low byte: Rgb(255, 128, 3) is 0x0380ff. Nothing is masked, so a channel outside
// 0 to 255 would spill into its neighbours.
std::int32_t Rgb(int r, int g, int b) { return r | g << 8 | b << 16; }

struct ShadeCase {
  const char* name;
  Vertex3 normal;
  std::int32_t color, shaded;
};

TEST(ShadedColor, ScalesEachChannelByTheAngleToTheViewerRoundingHalvesToEven) {
  const float r = 1.0f / std::sqrt(2.0f);
  // The factor expected is 0.25 + 0.75 |z| / length, so normals need not have length 1. The last
  // three rows give no usable angle and expect the edge-on quarter, 255 becoming 64.
  const ShadeCase cases[] = {
      {"facing the viewer", {0, 0, 5}, Rgb(255, 128, 3), Rgb(255, 128, 3)},
      {"facing away counts the same", {0, 0, -2}, Rgb(255, 128, 3), Rgb(255, 128, 3)},
      // A quarter: 255 -> 63.75, 6 -> 1.5 and 10 -> 2.5 round to 64, 2 and 2; 2 -> 0.5 to 0.
      {"edge-on", {3, 0, 0}, Rgb(255, 6, 10), Rgb(64, 2, 2)},
      {"edge-on, two halves", {0, 1, 0}, Rgb(2, 128, 0), Rgb(0, 32, 0)},
      // 0.25 + 0.75 cos 45 degrees = 0.7803: 200 -> 156.07.
      {"at 45 degrees", {r, 0, r}, Rgb(200, 0, 100), Rgb(156, 0, 78)},
      {"no length", {0, 0, 0}, Rgb(255, 255, 255), Rgb(64, 64, 64)},
      {"not a number", {NAN, 0, 1}, Rgb(255, 255, 255), Rgb(64, 64, 64)},
      {"infinite", {INFINITY, 0, 1}, Rgb(255, 255, 255), Rgb(64, 64, 64)},
  };
  for (const ShadeCase& c : cases) EXPECT_EQ(ShadedColor(c.color, c.normal), c.shaded) << c.name;
}

// The store is taken by value, so whatever the pipeline writes stays in the copy and the caller
// can draw the same model again. The memory is the caller's and carries over from one call to the
// next.
RasterSurface Render(ModelStore store, const ViewState& view, FrameMemory& memory) {
  RasterSurface s(200, 160);
  s.SetBackColor(kBack);
  RunShortPipeline(store, view, s, memory);
  return s;
}

std::set<std::int32_t> FillColors(const RasterSurface& s, const ViewState& view) {
  std::set<std::int32_t> colors;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      const std::int32_t c = s.pixel(x, y);
      if (c != kBack && c != view.LineColor) colors.insert(c);
    }
  return colors;
}

std::int64_t CountColor(const RasterSurface& s, std::int32_t color) {
  std::int64_t n = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) n += s.pixel(x, y) == color;
  return n;
}

// The size given to ScaleToFit is that of the surface in Render; change both together.
ModelStore FittedSphere() {
  ModelStore store;
  CreateSphere(store);
  ScaleToFit(store, 200, 160);
  RotateAroundX(store, 0.4f);
  return store;
}

// The sphere's faces turn every way, so shading gives them many colours; the outlines keep
// theirs.
TEST(Shading, TheSphereReadsAsASolidWithItsEdgesAsTheyWere) {
  const ModelStore sphere = FittedSphere();
  for (int cull : {1, 0}) {
    SCOPED_TRACE(cull);
    ViewState view = testing::TestView(100, 80);
    view.BackFace = cull;
    FrameMemory memory;
    const RasterSurface plain = Render(sphere, view, memory);
    EXPECT_EQ(FillColors(plain, view).size(), 1u);
    view.Shading = 1;
    const RasterSurface shaded = Render(sphere, view, memory);
    EXPECT_GE(FillColors(shaded, view).size(), 20u);
    EXPECT_EQ(CountColor(shaded, view.LineColor), CountColor(plain, view.LineColor));
    // The low byte is red, as Rgb packs it. Shading scales a channel by 1 at most, so it may
    // darken a face but not brighten it.
    for (std::int32_t c : FillColors(shaded, view)) EXPECT_LE(c & 0xff, 128);
  }
}

// One triangle tilted 60 degrees from the viewer, in its gradient colour: half of the light
// and a quarter more, 0.625 of each channel; lines and points are not shaded.
TEST(Shading, ScalesTheFillGradientIncludedAndOnlyInSurfacesMode) {
  ModelStore store;
  const float c = 0.5f, s = std::sqrt(3.0f) / 2;  // the normal (s, 0, c) after the turn
  // The corners lie at x -20, 20 and 0, and the origin is halfway up the middle line, well inside
  // the triangle.
  BuildModel(store, {{-40 * c, -40, 40 * s}, {40 * c, -40, -40 * s}, {0, 40, 0}}, {{1, 3, 2}});
  ViewState view = testing::TestView(100, 80);
  view.Gradient = 1;
  view.NoLine = 1;
  // With culling off the triangle is drawn whichever way its corners run.
  view.BackFace = 0;
  view.Shading = 1;
  FrameMemory memory;
  const RasterSurface shaded = Render(store, view, memory);
  // The corners go in the triangle's own order, 1, 3, 2, and come from the store that Render left
  // untouched.
  const Vertex3 n = NormalOf(VertexAt(store, 1), VertexAt(store, 3), VertexAt(store, 2));
  const std::int32_t expected = ShadedColor(store.Triangles[1].gradientColor, n);
  EXPECT_NEAR(std::fabs(n.z) / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 0.5, 1e-6);
  EXPECT_EQ(shaded.pixel(100, 80), expected);
  // Without this the test would also pass if shading changed nothing.
  EXPECT_NE(expected, store.Triangles[1].gradientColor);
  for (int mode : {1, 2}) {
    view.DisplayType = mode;
    const RasterSurface drawn = Render(store, view, memory);
    view.Shading = 0;
    const RasterSurface plain = Render(store, view, memory);
    // Switched on again so that the next mode's first picture is drawn with shading.
    view.Shading = 1;
    EXPECT_TRUE(std::equal(drawn.data(), drawn.data() + 200 * 160, plain.data())) << mode;
  }
}

// The counts of the stage read-out are the numbers of triangles culled and of primitives
// handed to the drawing, in every mode; each pass that ran is named and timed.
TEST(FrameStats, CountsAreTheCulledAndDrawnPrimitives) {
  ModelStore store;
  testing::BuildRandomModel(store, 4, 3000, 2500, 80, 10);
  struct Mode {
    std::int32_t display, cull;
  };
  for (const Mode mode : {Mode{3, 1}, Mode{3, 0}, Mode{2, 1}, Mode{1, 1}}) {
    SCOPED_TRACE(::testing::Message() << mode.display << " " << mode.cull);
    ViewState view = testing::TestView(100, 80);
    view.DisplayType = mode.display;
    view.BackFace = mode.cull;
    view.StageReadout = 1;
    RasterSurface surface(200, 160);
    FrameMemory memory;
    RunPipeline(store, view, surface, view.Angle, memory);
    const FrameStats& stats = memory.stats;
    EXPECT_TRUE(stats.measuring);
    std::int64_t culled = 0;
    // Slot 0 holds no triangle, so counting starts at 1. A facing of exactly 0 counts as culled.
    for (std::size_t j = 1; j < store.Triangles.size(); ++j)
      culled += store.Triangles[j].facing > 0 ? 0 : 1;
    // Only surfaces mode with BackFace on leaves triangles out; lines and points ignore the
    // switch.
    const bool culls = mode.display == 3 && mode.cull == 1;
    if (culls) {
      EXPECT_EQ(stats.culled, culled);
    }
    // Keeps the model from being one where culling has next to nothing to do.
    EXPECT_GT(culled, 100);
    const std::int64_t expected = mode.display == 1 ? store.PointCount()
                                  : culls           ? store.TriangleCount() - culled
                                                    : store.TriangleCount();
    EXPECT_EQ(stats.drawn, expected);
    EXPECT_TRUE(stats.ran[static_cast<std::size_t>(FrameStage::kPoints)]);
    EXPECT_TRUE(stats.ran[static_cast<std::size_t>(FrameStage::kSort)]);
    EXPECT_TRUE(stats.ran[static_cast<std::size_t>(FrameStage::kDraw)]);
    EXPECT_EQ(stats.ran[static_cast<std::size_t>(FrameStage::kTriangles)], mode.display != 1);
    for (std::size_t k = 0; k < kFrameStages; ++k)
      if (stats.ran[k]) {
        EXPECT_GE(stats.ms[k], 0.0) << k;
      }
    EXPECT_STREQ(stats.names[0], mode.display == 1 ? "rotate" : "rotate+project");
  }
}

TEST(FrameStats, NothingIsTimedWhileTheReadOutIsOff) {
  ModelStore store;
  testing::BuildCube(store);
  ViewState view = testing::TestView(100, 80);
  RasterSurface surface(200, 160);
  FrameMemory memory;
  RunPipeline(store, view, surface, view.Angle, memory);
  EXPECT_FALSE(memory.stats.measuring);
  for (bool ran : memory.stats.ran) EXPECT_FALSE(ran);
  // A redraw alone times the drawing only; the counts of the last culling stay.
  view.StageReadout = 1;
  RunShortPipeline(store, view, surface, memory);
  const std::int64_t culled = memory.stats.culled;
  // The cube's 12 triangles split evenly: 6 culled here, and 6 drawn below.
  EXPECT_EQ(culled, 6);
  DrawModel(store, view, surface, memory);
  EXPECT_FALSE(memory.stats.ran[0]);
  EXPECT_TRUE(memory.stats.ran[static_cast<std::size_t>(FrameStage::kDraw)]);
  EXPECT_EQ(memory.stats.drawn, 6);
}

}  // namespace
}  // namespace veltra
