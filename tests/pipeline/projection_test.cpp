#include "pipeline/geometry/projection.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "pipeline/drawing/depth_sort.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/raster/raster_surface.h"
#include "pipeline_fixtures.h"

namespace veltra {
namespace {

using testing::BuildModel;

TEST(Projection, ParallelCopiesXAndYWhateverZ) {
  for (std::int32_t mode : {1, 2, 3, 0}) {
    ModelStore store;
    BuildModel(store, {{10, -20, 999}, {10, -20, -5e6f}}, {});
    ViewState view = testing::TestView(0, 0);
    view.DisplayType = mode;
    view.Projection = 0;
    if (mode == 1) store.DrawPoints = store.Points;  // the frame's whole-record copy before
    ProjectToScreen(store, view);
    std::vector<ModelPoint>& target = mode == 1 ? store.DrawPoints : store.Points.Changing();
    for (std::size_t i = 1; i <= 2; ++i) {
      EXPECT_EQ(target[i].screenX, 10);
      EXPECT_EQ(target[i].screenY, -20);
      if (mode == 1) {
        EXPECT_EQ(store.Points[i].screenX, 0);
      }
    }
    if (mode != 1) {
      EXPECT_TRUE(store.DrawPoints.empty());
    }
  }
}

TEST(Projection, SortedDrawPointsKeepTheirOwnPositions) {
  FrameMemory memory;
  ModelStore store;
  BuildModel(store, {{1, 2, 5}, {3, 4, -5}}, {});
  ViewState view = testing::TestView(0, 0);
  view.DisplayType = 1;
  SortPointsByDepth(store, memory);
  ProjectToScreen(store, view);
  EXPECT_EQ(store.DrawPoints[1].screenX, 3);
  EXPECT_EQ(store.DrawPoints[1].screenY, 4);
  EXPECT_EQ(store.DrawPoints[2].screenX, 1);
}

TEST(Projection, PerspectiveFromAnEyeAtPovOnTheZAxis) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float pov;
    float x, y, z;
    float sx, sy;
  };
  const Case cases[] = {
      {"the plane z = 0 keeps its size", 1000, 40, -30, 0, 40, -30},
      {"nearer grows", 1000, 40, -30, 500, 80, -60},
      {"farther shrinks", 1000, 40, -30, -1000, 20, -15},
      {"at the eye: the near plane", 1000, 40, -30, 1000, 4000, -3000},
      {"behind the eye: the near plane", 1000, 40, -30, 5000, 4000, -3000},
      {"infinitely far behind", 1000, 40, -30, inf, 4000, -3000},
      {"infinitely far away", 1000, 40, -30, -inf, 0, -0.0f},
      {"enlarged beyond the float range", 1000, 3e38f, -3e38f, 2000, 3.4028235e38f, -3.4028235e38f},
      {"POV zero: parallel", 0, 40, -30, 500, 40, -30},
      {"POV negative: parallel", -1000, 40, -30, 500, 40, -30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelStore store;
    BuildModel(store, {{c.x, c.y, c.z}}, {});
    ViewState view = testing::TestView(0, 0);
    view.DisplayType = 3;
    view.Projection = 1;
    view.POV = c.pov;
    ProjectToScreen(store, view);
    EXPECT_FLOAT_EQ(store.Points[1].screenX, c.sx);
    EXPECT_FLOAT_EQ(store.Points[1].screenY, c.sy);
    EXPECT_TRUE(std::isfinite(store.Points[1].screenX));
  }
}

TEST(Projection, OnlyTheValueOneSwitchesPerspectiveOn) {
  for (std::int32_t flag : {0, 2, -1}) {
    ModelStore store;
    BuildModel(store, {{40, -30, 500}}, {});
    ViewState view = testing::TestView(0, 0);
    view.DisplayType = 3;
    view.Projection = flag;
    ProjectToScreen(store, view);
    EXPECT_EQ(store.Points[1].screenX, 40) << flag;
  }
}

// A model shown with y up (an STL part) has its screen y turned round, in parallel and in
// perspective, in points mode too; x stays.
TEST(Projection, AModelWithYUpShowsItsYUpTheScreen) {
  for (std::int32_t mode : {1, 3}) {
    for (std::int32_t perspective : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << " perspective " << perspective);
      ModelStore store;
      BuildModel(store, {{40, -30, 500}, {-7, 12, 0}}, {});
      store.YUp = true;
      ViewState view = testing::TestView(0, 0);
      view.DisplayType = mode;
      view.Projection = perspective;
      view.POV = 1000;
      if (mode == 1) store.DrawPoints = store.Points;  // the frame's whole-record copy before
      ProjectToScreen(store, view);
      const std::vector<ModelPoint>& target = mode == 1 ? store.DrawPoints : store.Points;
      EXPECT_FLOAT_EQ(target[1].screenX, perspective ? 80 : 40);
      EXPECT_FLOAT_EQ(target[1].screenY, perspective ? 60 : 30);
      EXPECT_FLOAT_EQ(target[2].screenX, -7);
      EXPECT_FLOAT_EQ(target[2].screenY, -12);
    }
  }
}

// An L-shaped part in the plane z = 0, bar up the left and foot to the right along the bottom
// (model y up), each triangle wound counter-clockwise seen from +z, or the other way round.
void BuildLPart(ModelStore& store, bool counterClockwise) {
  const std::vector<testing::Xyz> p = {{0, 0, 0},   {10, 0, 0},  {10, 30, 0}, {0, 30, 0},
                                       {30, 0, 0},  {30, 10, 0}, {10, 10, 0}};
  std::vector<testing::Tri> t = {{1, 2, 3}, {1, 3, 4}, {2, 5, 6}, {2, 6, 7}};
  if (!counterClockwise)
    for (testing::Tri& tri : t) std::swap(tri.v2, tri.v3);
  BuildModel(store, p, t);
}

// Dark red pixels in each quarter of the surface: top left, top right, bottom left, bottom right.
std::array<int, 4> QuarterCounts(const RasterSurface& s) {
  std::array<int, 4> counts{};
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.pixel(x, y) == 128) ++counts[(y >= s.height() / 2 ? 2 : 0) + (x >= s.width() / 2 ? 1 : 0)];
  return counts;
}

// The L part wound one way or the other, fitted and drawn with culling; its pixels by quarter.
std::array<int, 4> CulledLPart(bool counterClockwise, bool yUp, FrameMemory& memory) {
  ModelStore store;
  BuildLPart(store, counterClockwise);
  store.YUp = yUp;
  ScaleToFit(store, 160, 120);
  ViewState view = testing::TestView(80, 60);
  view.DisplayType = 3;
  view.BackFace = 1;
  RasterSurface surface(160, 120);
  RunShortPipeline(store, view, surface, memory);
  return QuarterCounts(surface);
}

TEST(Projection, AnLPartWithYUpAppearsAsAnLAndItsFrontFacesAreDrawn) {
  FrameMemory memory;
  for (const bool yUp : {true, false}) {
    const std::array<int, 4> n = CulledLPart(true, yUp, memory);
    SCOPED_TRACE(::testing::Message() << "y up " << yUp << ": " << n[0] << " " << n[1] << " "
                                      << n[2] << " " << n[3]);
    EXPECT_GT(n[0], 400);
    EXPECT_GT(n[2], 400);
    // y up: the foot along the bottom, an L; y down: along the top, a Γ.
    EXPECT_EQ(n[1] > 400, !yUp);
    EXPECT_EQ(n[3] > 400, yUp);
    EXPECT_EQ(n[1] == 0, yUp);
    EXPECT_EQ(n[3] == 0, !yUp);
  }
  // Culling looks at the normal alone: wound the other way, the part shows its back and is
  // culled whichever way y runs on the screen.
  EXPECT_EQ(CulledLPart(false, true, memory), (std::array<int, 4>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace veltra
