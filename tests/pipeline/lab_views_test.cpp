// The laboratory's views of a frame: the overdraw map, the depth image and the culled faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/model_store.h"
#include "pipeline/depth/depth_image.h"
#include "pipeline/drawing/lab_views.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/geometry/rotation.h"
#include "pipeline/raster/raster_surface.h"
#include "pipeline_fixtures.h"
#include "sources/builtin_models.h"
#include "support/forced_workers.h"

namespace veltra {
namespace {

using testing::BuildModel;
using testing::Tri;
using testing::Xyz;

constexpr int kWidth = 120, kHeight = 100;
constexpr std::int32_t kBack = 0x102030;

using Frame = testing::RenderedFrame;

Frame Render(ModelStore store, const ViewState& view, int w = kWidth, int h = kHeight) {
  return testing::RenderFrame(std::move(store), view, w, h, kBack);
}

ViewState Centred() { return testing::TestView(kWidth / 2.0f, kHeight / 2.0f); }

// Two squares of 40 x 40 (two triangles each, wound towards the viewer) overlapping in a
// square of 20 x 20: the first at x -30..10, y -20..20, the second 20 to the right and 10
// down, nearer or farther by dz.
void BuildTwoSquares(ModelStore& store, float firstZ, float secondZ) {
  BuildModel(store,
             {{-30, -20, firstZ}, {10, -20, firstZ}, {10, 20, firstZ}, {-30, 20, firstZ},
              {-10, -10, secondZ}, {30, -10, secondZ}, {30, 30, secondZ}, {-10, 30, secondZ}},
             {{1, 2, 3}, {1, 3, 4}, {5, 6, 7}, {5, 7, 8}});
}

std::int32_t At(const Frame& f, int x, int y) {
  return f.picture.pixel(static_cast<int>(kWidth / 2) + x, static_cast<int>(kHeight / 2) + y);
}

struct SquaresCase {
  const char* name;
  float firstZ, secondZ;
  bool depthSort, depthTest;
  std::uint32_t overlap;  // paints in the overlap
};

void PrintTo(const SquaresCase& c, std::ostream* os) { *os << c.name; }

class OverdrawSquares : public ::testing::TestWithParam<SquaresCase> {};

// Each square alone counts 1 (away from its own diagonal, which both its triangles paint), the
// overlap 2 in painter's order; the depth test counts the far square's pixels there only when
// it comes second and wins them.
TEST_P(OverdrawSquares, CountOnePerPrimitiveThatPaintsAPixel) {
  const SquaresCase& c = GetParam();
  ModelStore store;
  BuildTwoSquares(store, c.firstZ, c.secondZ);
  ViewState view = Centred();
  view.BackFace = 0;
  view.DepthSort = c.depthSort ? 1 : 0;
  view.DepthTest = c.depthTest ? 1 : 0;
  view.Overdraw = 1;
  const Frame f = Render(store, view);
  EXPECT_EQ(At(f, -25, -8), OverdrawColor(1));  // the first square alone
  EXPECT_EQ(At(f, 25, 15), OverdrawColor(1));   // the second alone
  EXPECT_EQ(At(f, 4, -3), OverdrawColor(c.overlap));
  EXPECT_EQ(At(f, -5, 12), OverdrawColor(c.overlap));
  EXPECT_EQ(At(f, -50, -40), 0);  // nothing painted: black, whatever the background
  EXPECT_EQ(At(f, 25, -15), 0);
  EXPECT_GE(f.stats.overdrawMost, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OverdrawSquares,
    ::testing::Values(SquaresCase{"painter_near_last", 0, 10, true, false, 2},
                      SquaresCase{"painter_near_first_unsorted", 10, 0, false, false, 2},
                      SquaresCase{"depth_test_near_last", 0, 10, true, true, 2},
                      // The far square comes second and loses the overlap.
                      SquaresCase{"depth_test_near_first", 10, 0, false, true, 1}),
    [](const ::testing::TestParamInfo<SquaresCase>& row) { return std::string(row.param.name); });

// What the frame's primitives paint, each drawn alone through the raster surface: the sum of
// their pixels, and the pixels any of them painted.
struct Reference {
  std::int64_t paints = 0, covered = 0;
};

Reference CountFromTheDrawList(const ModelStore& store, const ViewState& view) {
  Reference ref;
  std::vector<bool> any(static_cast<std::size_t>(kWidth * kHeight), false);
  const TriangleStyle style = StyleOf(view);
  for (std::size_t j = 1; j < store.Triangles.size(); ++j) {
    RasterSurface alone(kWidth, kHeight);
    alone.SetBackColor(kBack);
    alone.Clear();
    if (!DrawTriangleThrough(store, view, style, alone, j)) continue;
    for (int i = 0; i < kWidth * kHeight; ++i) {
      if (ToColor(alone.data()[i]) == kBack) continue;
      ++ref.paints;
      any[static_cast<std::size_t>(i)] = true;
    }
  }
  ref.covered = std::count(any.begin(), any.end(), true);
  return ref;
}

// The map's totals agree with a count made from the draw list, primitive by primitive, on a
// random model with and without culling, on any number of workers.
TEST(Overdraw, TotalsAgreeWithACountFromTheDrawList) {
  for (const std::int32_t backFace : {0, 1})
    for (const std::size_t workers : testing::kWorkerCounts) {
      SCOPED_TRACE(::testing::Message() << "culling " << backFace << ", " << workers << " workers");
      const testing::ForcedWorkers forced(workers);
      ModelStore store;
      testing::BuildRandomModel(store, 17, 60, 150, 45, 25);
      ViewState view = Centred();
      view.BackFace = backFace;
      view.Overdraw = 1;
      Frame f = Render(store, view);
      // The reference reads the screen positions and order the frame left.
      ModelStore after = store;
      FrameMemory memory;
      RasterSurface surface(kWidth, kHeight);
      RunShortPipeline(after, view, surface, memory);
      const Reference ref = CountFromTheDrawList(after, view);
      EXPECT_EQ(f.stats.overdrawPaints, ref.paints);
      EXPECT_EQ(f.stats.overdrawCovered, ref.covered);
      EXPECT_GT(ref.paints, ref.covered);  // the model does overlap itself
    }
}

// Culling draws the back of the sphere no more: its map halves.
TEST(Overdraw, CullingSavesTheBackOfTheSphere) {
  ModelStore store;
  CreateSphere(store);
  ScaleToFit(store, kWidth, kHeight);
  ViewState view = Centred();
  view.Overdraw = 1;
  view.NoLine = 1;
  const Frame culled = Render(store, view);
  view.BackFace = 0;
  const Frame whole = Render(store, view);
  EXPECT_EQ(culled.stats.overdrawCovered, whole.stats.overdrawCovered);
  const double culledMean =
      static_cast<double>(culled.stats.overdrawPaints) / static_cast<double>(culled.stats.overdrawCovered);
  const double wholeMean =
      static_cast<double>(whole.stats.overdrawPaints) / static_cast<double>(whole.stats.overdrawCovered);
  EXPECT_GT(culledMean, 1.0);
  EXPECT_NEAR(wholeMean / culledMean, 2.0, 0.25);
  // The depth test lets every front face through, as painter's order paints it; and drawn
  // back to front, as the sort orders them, every write of the back faces passes it too.
  view.DepthTest = 1;
  view.BackFace = 1;
  const Frame tested = Render(store, view);
  EXPECT_EQ(tested.stats.overdrawPaints, culled.stats.overdrawPaints);
  EXPECT_EQ(tested.stats.overdrawMost, culled.stats.overdrawMost);
  view.BackFace = 0;
  const Frame testedWhole = Render(store, view);
  EXPECT_EQ(testedWhole.stats.overdrawPaints, whole.stats.overdrawPaints);
}

TEST(Overdraw, ScaleRunsFromDarkBlueThroughGreenAndYellowToWhite) {
  const auto rgb = [](std::int32_t c) {
    return std::array<int, 3>{c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff};
  };
  EXPECT_EQ(OverdrawColor(0), 0);
  EXPECT_EQ(rgb(OverdrawColor(1)), (std::array<int, 3>{0, 0, 128}));
  EXPECT_EQ(rgb(OverdrawColor(6)), (std::array<int, 3>{0, 176, 0}));
  EXPECT_EQ(rgb(OverdrawColor(11)), (std::array<int, 3>{255, 255, 0}));
  for (const std::uint32_t many : {16u, 17u, 1000u, 4000000000u})
    EXPECT_EQ(OverdrawColor(many), 0xffffff) << many;
  // Each step up the scale is a new colour, brighter or as bright.
  for (std::uint32_t k = 1; k < 16; ++k) {
    const std::array<int, 3> a = rgb(OverdrawColor(k)), b = rgb(OverdrawColor(k + 1));
    EXPECT_NE(a, b) << k;
    EXPECT_LE(a[0] + a[1] + a[2], b[0] + b[1] + b[2]) << k;
  }
}

// A plane tilted about y, its right side nearer, as a grid of 20,000 triangles so that the
// depth test draws it in bands.
void BuildTiltedPlane(ModelStore& store, float slope) {
  constexpr int kCells = 100;
  std::vector<Xyz> points;
  std::vector<Tri> tris;
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i) {
      const float x = -50.0f + static_cast<float>(i), y = -40.0f + 0.8f * static_cast<float>(j);
      points.push_back({x, y, slope * x});
    }
  const auto at = [](int i, int j) { return j * (kCells + 1) + i + 1; };
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      tris.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      tris.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  BuildModel(store, points, tris);
}

int Grey(const RasterSurface& s, int x, int y) {
  const std::int32_t c = s.pixel(x, y);
  EXPECT_TRUE((c & 0xff) == ((c >> 8) & 0xff) && (c & 0xff) == ((c >> 16) & 0xff)) << x << "," << y;
  return c & 0xff;
}

struct PlaneCase {
  const char* name;
  bool perspective;
  float slope;
};

void PrintTo(const PlaneCase& c, std::ostream* os) { *os << c.name; }

class DepthImagePlane : public ::testing::TestWithParam<PlaneCase> {};

// Every row of the plane runs from dark grey (farthest) to white (nearest) and never darker
// again; outside the plane the picture is black. The same on any number of workers.
TEST_P(DepthImagePlane, IsAMonotoneGreyRamp) {
  const PlaneCase& c = GetParam();
  for (const std::size_t workers : testing::kWorkerCounts) {
    SCOPED_TRACE(::testing::Message() << workers << " workers");
    const testing::ForcedWorkers forced(workers);
    ModelStore store;
    BuildTiltedPlane(store, c.slope);
    ViewState view = Centred();
    view.BackFace = 0;
    view.DepthTest = 1;
    view.DepthImage = 1;
    view.NoLine = 1;
    view.Projection = c.perspective ? 1 : 0;
    view.POV = 300;
    const Frame f = Render(store, view);
    int darkest = 255, lightest = 0;
    for (int y = 20; y < 78; ++y) {
      int last = -1, row = 0;
      for (int x = 0; x < kWidth; ++x) {
        const int g = Grey(f.picture, x, y);
        if (g == 0) continue;
        ++row;
        darkest = std::min(darkest, g);
        lightest = std::max(lightest, g);
        // Nearer to the right (or to the left for a negative slope).
        if (last >= 0) {
          if (c.slope > 0)
            EXPECT_GE(g, last) << x << "," << y;
          else
            EXPECT_LE(g, last) << x << "," << y;
        }
        last = g;
      }
      EXPECT_GE(row, 90) << y;
    }
    EXPECT_EQ(darkest, kFarthestGrey);
    EXPECT_EQ(lightest, 255);
    EXPECT_EQ(Grey(f.picture, 2, 2), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DepthImagePlane,
    ::testing::Values(PlaneCase{"parallel", false, 0.5f}, PlaneCase{"parallel_other_way", false, -0.5f},
                      PlaneCase{"perspective", true, 0.5f}),
    [](const ::testing::TestParamInfo<PlaneCase>& row) { return std::string(row.param.name); });

// Without the depth test there is no depth buffer to show: the picture is painter's.
TEST(DepthImage, NeedsTheDepthTest) {
  ModelStore store;
  CreateSphere(store);
  ScaleToFit(store, kWidth, kHeight);
  ViewState view = Centred();
  const Frame plain = Render(store, view);
  view.DepthImage = 1;
  const Frame asked = Render(store, view);
  EXPECT_TRUE(std::equal(plain.picture.data(), plain.picture.data() + kWidth * kHeight,
                         asked.picture.data()));
}

// A square facing the viewer beside one facing away (x -40..-10 and 10..40), or overlapping
// it from in front (the second moved 25 to the left, to x -15..15, and 20 nearer).
void BuildFacingPair(ModelStore& store, bool overlapping) {
  const float dx = overlapping ? -25.0f : 0.0f, z = overlapping ? 20.0f : 0.0f;
  BuildModel(store,
             {{-40, -15, 0}, {-10, -15, 0}, {-10, 15, 0}, {-40, 15, 0},
              {10 + dx, -15, z}, {40 + dx, -15, z}, {40 + dx, 15, z}, {10 + dx, 15, z}},
             // The first pair runs clockwise on the screen (kept), the second the other way.
             {{1, 2, 3}, {1, 3, 4}, {5, 7, 6}, {5, 8, 7}});
}

std::int64_t Count(const RasterSurface& s, std::int32_t colour) {
  std::int64_t n = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) n += s.pixel(x, y) == colour;
  return n;
}

struct CulledCase {
  const char* name;
  bool overlapping;
  std::int32_t displayType, backFace, depthTest;
  std::int64_t leastGrey, mostGrey;
};

void PrintTo(const CulledCase& c, std::ostream* os) { *os << c.name; }

class CulledFaces : public ::testing::TestWithParam<CulledCase> {};

// The culled square shows grey where no drawn primitive covers it, however near it lies; the
// drawn square and the counts stay as they are.
TEST_P(CulledFaces, ShowInGreyBehindTheFrontFaces) {
  const CulledCase& c = GetParam();
  ModelStore store;
  BuildFacingPair(store, c.overlapping);
  ViewState view = Centred();
  view.DisplayType = c.displayType;
  view.BackFace = c.backFace;
  view.DepthTest = c.depthTest;
  view.StageReadout = 1;  // the frame counts what it culls and draws
  const Frame plain = Render(store, view);
  view.ShowCulled = 1;
  const Frame shown = Render(store, view);
  const std::int64_t grey = Count(shown.picture, kCulledFaceColor);
  EXPECT_GE(grey, c.leastGrey);
  EXPECT_LE(grey, c.mostGrey);
  // Every other pixel is the plain picture's, which has no grey of its own.
  EXPECT_EQ(Count(plain.picture, kCulledFaceColor), 0);
  std::int64_t changed = 0;
  for (int i = 0; i < kWidth * kHeight; ++i)
    changed += plain.picture.data()[i] != shown.picture.data()[i];
  EXPECT_EQ(changed, grey);
  EXPECT_EQ(shown.stats.culled, plain.stats.culled);
  EXPECT_EQ(shown.stats.drawn, plain.stats.drawn);
}

// A square of 31 x 31 pixels; overlapped, the 6 columns it shares with the front square
// (x -15..-10) stay the front square's, 25 columns show grey.
INSTANTIATE_TEST_SUITE_P(
    Table, CulledFaces,
    ::testing::Values(CulledCase{"beside", false, 3, 1, 0, 31 * 31, 31 * 31},
                      CulledCase{"behind_though_nearer", true, 3, 1, 0, 25 * 31, 25 * 31},
                      CulledCase{"behind_with_depth_test", true, 3, 1, 1, 25 * 31, 25 * 31},
                      CulledCase{"no_culling", false, 3, 0, 0, 0, 0},
                      CulledCase{"lines_mode_culls_nothing", false, 2, 1, 0, 0, 0}),
    [](const ::testing::TestParamInfo<CulledCase>& row) { return std::string(row.param.name); });

// The cube's hidden three faces lie wholly behind the three it shows: turned corner-on, six
// triangles are culled and nothing of them shows.
TEST(CulledFaces, CubeCornerOnHidesItsCulledHalf) {
  ModelStore store;
  CreateCube(store);
  ScaleToFit(store, kWidth, kHeight);
  RotateAroundX(store, 0.6155f);
  RotateAroundY(store, 0.7854f);
  ViewState view = Centred();
  view.StageReadout = 1;
  view.ShowCulled = 1;
  const Frame f = Render(store, view);
  EXPECT_EQ(f.stats.culled, 6);
  EXPECT_EQ(Count(f.picture, kCulledFaceColor), 0);
}

}  // namespace
}  // namespace veltra
