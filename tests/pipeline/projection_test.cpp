#include "pipeline/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pipeline/depth_sort.h"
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
    ProjectToScreen(store, view);
    std::vector<ModelPoint>& target = mode == 1 ? store.DrawPoints : store.Points;
    const std::vector<ModelPoint>& other = mode == 1 ? store.Points : store.DrawPoints;
    for (std::size_t i = 1; i <= 2; ++i) {
      EXPECT_EQ(target[i].screenX, 10);
      EXPECT_EQ(target[i].screenY, -20);
      EXPECT_EQ(other[i].screenX, 0);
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

}  // namespace
}  // namespace veltra
