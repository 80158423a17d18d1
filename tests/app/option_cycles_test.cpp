// The option cycles, zoom and pan, on their own.
#include <gtest/gtest.h>

#include <vector>

#include "app/commands/option_cycles.h"
#include "model/model_build.h"
#include "text/number_value.h"

namespace veltra {
namespace {

// Calls the option cycles on a bare ViewState and the zoom and pan functions on a small
// ModelStore, with no application around them. A cycle finds the current value in its list and
// writes the next one back, going from the last entry to the first. Zoom and pan change Points,
// carry an existing drawing copy along and leave the source coordinate alone.
TEST(OptionCycles, VisitTheirListsAndWrapAround) {
  ViewState view{};
  view.Speed = 40;
  std::vector<std::int32_t> visited;
  // Eleven steps are one full round of the speed list, so the starting 40 comes back last.
  for (int i = 0; i < 11; ++i) {
    CycleSpeed(view);
    visited.push_back(view.Speed);
  }
  EXPECT_EQ(visited, (std::vector<std::int32_t>{60, 80, 100, 250, 500, 1, 2, 5, 10, 20, 40}));

  view.PointSize = 25;
  CyclePointSize(view);
  EXPECT_EQ(view.PointSize, 50);
  CyclePointSize(view);
  EXPECT_EQ(view.PointSize, 1);

  view.Angle = 0.10f;
  CycleAngle(view);
  EXPECT_EQ(view.Angle, 0.20f);
  CycleAngle(view);
  EXPECT_EQ(view.Angle, 0.01f);
}

// There is no rounding to a neighbour: 33 lies between 20 and 40 in the speed list and still stays
// 33.
TEST(OptionCycles, ValueOffTheListStaysUntilOneIsChosen) {
  ViewState view{};
  view.Speed = 33;
  view.PointSize = 7;
  view.Angle = 0.025f;
  CycleSpeed(view);
  CyclePointSize(view);
  CycleAngle(view);
  EXPECT_EQ(view.Speed, 33);
  EXPECT_EQ(view.PointSize, 7);
  EXPECT_EQ(view.Angle, 0.025f);
}

TEST(OptionCycles, AngleFromSettingsTextMatchesTheList) {
  for (const char* text : {"0.02", ".02", "2E-2"}) {
    ViewState view{};
    // The parsed number must narrow to exactly the list's float; a difference in the last bit
    // would leave the angle unchanged, as for a value off the list.
    view.Angle = static_cast<float>(NumberValue(text));
    CycleAngle(view);
    EXPECT_EQ(view.Angle, 0.03f) << text;
  }
}

TEST(OptionCycles, BackgroundCycleEndsWithTheChosenColour) {
  ViewState view{};
  view.BackColor = 0xABCDEF;
  std::vector<std::int32_t> shown;
  // The round has seven colours, the seventh being BackColor, so the eighth step shows the first
  // again and leaves the index at 1.
  for (int i = 0; i < 8; ++i) {
    CycleColors(view);
    shown.push_back(view.CurrentBackColor);
  }
  EXPECT_EQ(shown, (std::vector<std::int32_t>{0x000080, 0x006400, 0x8B0000, 0x696969, 0x000000,
                                              0xFFFFFF, 0xABCDEF, 0x000080}));
  EXPECT_EQ(view.ColorCycleIndex, 1);

  view.ColorCycleIndex = 42;  // not a cycle position: starts again
  CycleColors(view);
  EXPECT_EQ(view.CurrentBackColor, 0x000080);
  EXPECT_EQ(view.ColorCycleIndex, 1);
}

ModelStore TwoPoints() {
  ModelStore store;
  BeginModel(store, 2, 0);
  store.Points[1].x = 50;
  store.Points[1].y = -25;
  store.Points[1].z = 10;
  // The y of point 2 stays 0, which the MoveDown check on the short drawing copy relies on.
  store.Points[2].x = 0.1f;
  FinishModel(store);
  PrepareDrawPoints(store);  // as a frame in points mode leaves it: zoom and pan keep it in step
  return store;
}

TEST(ZoomAndPan, ScaleAboutTheOriginAndKeepTheSource) {
  struct Row {
    std::vector<std::int32_t> steps;
    float x, y, z;
  };
  // A step in multiplies by 1.2 and a step out by 0.8: 50 becomes 60, then 72 or 48.
  const Row rows[] = {
      {{+1}, 60, -30, 12},
      {{+1, +1}, 72, -36, 14.4f},
      {{+1, -1}, 48, -24, 9.6f},  // in then out is 0.96, not the old size
      {{-1}, 40, -20, 8},
  };
  for (const Row& row : rows) {
    ModelStore store = TwoPoints();
    for (std::int32_t step : row.steps) ChangeSize(store, step);
    const ModelPoint& p = store.Points[1];
    EXPECT_FLOAT_EQ(p.x, row.x);
    EXPECT_FLOAT_EQ(p.y, row.y);
    EXPECT_FLOAT_EQ(p.z, row.z);
    EXPECT_EQ(store.DrawPoints[1].x, p.x);
    EXPECT_EQ(store.DrawPoints[1].y, p.y);
    EXPECT_EQ(store.DrawPoints[1].z, p.z);
    EXPECT_EQ(p.srcX, 50.0f);
  }
}

TEST(ZoomAndPan, MovesShiftByTwentyFiveUnits) {
  struct Row {
    void (*move)(ModelStore&);
    float dx, dy;
  };
  // Up lowers y and down raises it.
  const Row rows[] = {{MoveLeft, -25, 0}, {MoveRight, 25, 0}, {MoveUp, 0, -25}, {MoveDown, 0, 25}};
  for (const Row& row : rows) {
    ModelStore store = TwoPoints();
    row.move(store);
    EXPECT_EQ(store.Points[1].x, 50 + row.dx);
    EXPECT_EQ(store.Points[1].y, -25 + row.dy);
    EXPECT_EQ(store.Points[1].z, 10.0f);
    EXPECT_EQ(store.DrawPoints[1].x, store.Points[1].x);
    EXPECT_EQ(store.DrawPoints[1].y, store.Points[1].y);
    EXPECT_EQ(store.Points[1].srcX, 50.0f);
  }
}

TEST(ZoomAndPan, NoModelIsLeftAlone) {
  ModelStore none;
  ChangeSize(none, +1);
  MoveLeft(none);
  EXPECT_TRUE(none.Points.empty());

  ModelStore ragged = TwoPoints();
  // Leaves slots 0 and 1, so point 2 has no drawing copy but must still move, from 0 to 25.
  ragged.DrawPoints.resize(2);  // a store whose drawing copy is short is not written past
  MoveDown(ragged);
  EXPECT_EQ(ragged.Points[2].y, 25.0f);
  EXPECT_EQ(ragged.DrawPoints.size(), 2u);

  ModelStore unmade = TwoPoints();
  unmade.DrawPoints.clear();  // as a build leaves it: zoom and pan make no drawing copy
  ChangeSize(unmade, +1);
  MoveLeft(unmade);
  // 50 * 1.2 - 25 = 35; panning before zooming would give 30.
  EXPECT_FLOAT_EQ(unmade.Points[1].x, 35.0f);
  EXPECT_TRUE(unmade.DrawPoints.empty());
}

}  // namespace
}  // namespace veltra
