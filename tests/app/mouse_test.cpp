// Drag rotation and wheel zoom over the graphic area.
#include <gtest/gtest.h>

#include <functional>

#include "app/commands/option_cycles.h"
#include "app_fixture.h"
#include "pipeline/frame/pipeline.h"

namespace veltra::testing {
namespace {

// Sends presses, moves and wheel messages to a started application and compares its model with a
// copy changed directly by the same rotation and zoom functions. Start must come first, because it
// supplies the model and view that the tests then adjust. Exact float comparison works as long as
// the copy goes through the same operations in the same order as the application's model.
struct DragCase {
  const char* name;
  // The switches are named for the mouse direction, not the model axis: rotateY lets a vertical
  // drag turn the model about X.
  std::int32_t powerOnAtPress, rotateX, rotateY;
  int frames;
  std::function<void(ModelStore&)> expectedTurn;  // applied to a copy of the fitted model
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

// Press at (100, 100), drag to (103, 95): dx = -3, dy = 5.
const DragCase kDrags[] = {
    // Both turns are drawn as one frame: the picture between them would never be seen.
    {"BothAxes", 0, 1, 1, 1,
     [](ModelStore& m) {
       RotateAroundX(m, static_cast<float>(0.02 * 5));
       RotateAroundY(m, static_cast<float>(-0.02 * -3));
     }},
    {"VerticalDragNeedsY", 0, 0, 1, 1,
     [](ModelStore& m) { RotateAroundX(m, static_cast<float>(0.02 * 5)); }},
    {"HorizontalDragNeedsX", 0, 1, 0, 1,
     [](ModelStore& m) { RotateAroundY(m, static_cast<float>(0.02 * 3)); }},
    {"NeitherAxis", 0, 0, 0, 0, [](ModelStore&) {}},
    {"NotWhileRotatingAutomatically", 1, 1, 1, 0, [](ModelStore&) {}},
};

class Drag : public AppTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drag, TurnsByTwoHundredthsOfARadianPerPixel) {
  const DragCase& c = GetParam();
  Start();
  View().PowerOn = c.powerOnAtPress;
  View().RotateX = c.rotateX;
  View().RotateY = c.rotateY;
  // Copied after Start and before the press, so both models begin from identical coordinates.
  ModelStore expected = State().Model;
  c.expectedTurn(expected);
  const int framesBefore = shell.surface.frames;  // a short-pipeline draw shows twice

  app->MousePress(100, 100);
  app->MouseMove(103, 95);

  EXPECT_EQ(shell.surface.frames - framesBefore, 2 * c.frames);
  // Points count from 1, so slot 0 is skipped.
  for (std::size_t i = 1; i < expected.Points.size(); ++i) {
    EXPECT_EQ(State().Model.Points[i].x, expected.Points[i].x) << i;
    EXPECT_EQ(State().Model.Points[i].y, expected.Points[i].y) << i;
    EXPECT_EQ(State().Model.Points[i].z, expected.Points[i].z) << i;
  }
}
INSTANTIATE_TEST_SUITE_P(Switches, Drag, ::testing::ValuesIn(kDrags),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AppTest, DragMeasuresFromThePreviousStepAndEndsOnRelease) {
  Start();
  View().PowerOn = 0;
  View().RotateX = 0;
  ModelStore expected = State().Model;
  // Pointer y goes 50, 40, 40, 44, giving steps of 10, 0 and -4. Measured from the press they
  // would be 10, 10 and 6.
  RotateAroundX(expected, static_cast<float>(0.02 * 10));
  RotateAroundX(expected, 0.0f);
  RotateAroundX(expected, static_cast<float>(0.02 * -4));

  app->MousePress(50, 50);
  View().PowerOn = 1;  // looked at only when the drag starts
  app->MouseMove(50, 40);
  app->MouseMove(50, 40);
  app->MouseMove(50, 44);
  app->MouseRelease();
  const int frames = shell.surface.frames;
  // If the drag were still active, this would add a step of 44 pixels, a turn of 0.88 radians.
  app->MouseMove(0, 0);

  EXPECT_EQ(shell.surface.frames, frames);
  EXPECT_EQ(State().Dragging, 0);
  EXPECT_EQ(State().Model.Points[1].y, expected.Points[1].y);
  EXPECT_EQ(State().Model.Points[1].z, expected.Points[1].z);
}

TEST_F(AppTest, MoveWithoutPressDoesNothing) {
  Start();
  View().PowerOn = 0;
  const float y = State().Model.Points[1].y;
  app->MouseMove(10, 10);
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(State().Model.Points[1].y, y);
}

TEST_F(AppTest, WheelZoomsOneStepPerMessage) {
  struct Row {
    int delta;
    std::int32_t direction;  // 0: no zoom, no frame
  };
  // The sign alone decides: 480 is four notches of 120 yet zooms one step, and so does 1.
  const Row rows[] = {{120, 1}, {480, 1}, {1, 1}, {-120, -1}, {-32768, -1}, {0, 0}};
  Start();
  for (const Row& row : rows) {
    // Copied afresh for each row, because the zooms accumulate in the application's model.
    ModelStore expected = State().Model;
    if (row.direction != 0) ChangeSize(expected, row.direction);
    app->Wheel(row.delta);
    const std::vector<std::string> calls =
        row.direction != 0 ? std::vector<std::string>{"Show", "Show"} : std::vector<std::string>{};
    EXPECT_EQ(TakeLog(), calls) << row.delta;
    EXPECT_EQ(State().Model.Points[1].x, expected.Points[1].x) << row.delta;
  }
}

}  // namespace
}  // namespace veltra::testing
