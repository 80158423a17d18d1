// The start-up work in its order, and what it makes of stored values that do not fit.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "expected_calls.h"

namespace veltra::testing {
namespace {

// Runs the application's start-up against a fake shell that logs its calls, then looks at the log,
// the model and the view. The fixture supplies app, shell and folder; settings and equations files
// must be written before StartUp, which reads them. TakeLog hands over the calls so far and
// empties the log, so each comparison covers just the steps since the last one.
TEST_F(AppTest, FirstStartWithoutFilesRunsTheStartUpInOrder) {
  app->StartUp();
  const Calls expected = Join({
      {"ClearEquationMenu", "MenuItem 600 sin(sqr(x*x+y*y))", "MoveWindow 100 100",
       "ResizeWindow 850 700", "Button 201 on", "Button 202 on", "Button 203 on",
       "Button 204 on", "Button 207 on", "Button 208 on", "Button 209 on", "Button 222 off",
       "Button 230 on", "Button 215 off", "Button 216 off", "Button 227 off",
       "Button 240 off", "Button 241 off", "Button 242 off", "Button 243 off", "Button 245 off",
       "Button 246 off", "Button 247 off", "RecentFiles 0"},
      kPanel,
      {"InfoText", "Timer 40"},
  });
  EXPECT_EQ(TakeLog(), expected);
  EXPECT_EQ(State().Model.PointCount(), 8);
  EXPECT_EQ(shell.infoFixed.rfind("Model: Cube\r\n", 0), 0u);

  // The first size notification creates the graphic area and draws the first frame.
  app->Resize();
  EXPECT_EQ(TakeLog(), (Calls{"SuspendRedraw", "CreateGraphicArea 195 0 435 470",
                              "ResizeInfoPanel 175 450", "BackColor 0", "Show", "Show",
                              "ResumeRedraw", "InfoText"}));
  // The log above holds no drawing calls, so the surface's own count shows that a frame was
  // painted.
  EXPECT_GT(shell.surface.filledPolygons, 0);
}

struct StoredCase {
  const char* name;
  std::string settings;  // section "All" of veltra.ini
  std::int32_t modelType;
  std::int32_t points;
  std::int32_t equationIndex;
  // Whether building the model shows the busy state once, as for an equation or a file that is
  // read.
  bool busy;
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

// An equation gives 3721 points because the default entry runs from -30 to 30 in steps of 1: 61
// values each way, and 61 * 61 = 3721. Where the cube stands in, ModelType itself becomes 1.
const StoredCase kStored[] = {
    {"Cube", "ModelType=1", 1, 8, 0, false},
    {"Sphere", "ModelType=2", 2, 402, 0, false},
    {"Equation", "ModelType=3", 3, 3721, 0, true},
    {"FileThatExists", "ModelType=4\r\nCurrentFileName=@model.tov", 4, 3, 0, true},
    {"FileGoneShowsTheCube", "ModelType=4\r\nCurrentFileName=@gone.tov", 1, 8, 0, false},
    {"FileNeverNamedShowsTheCube", "ModelType=4", 1, 8, 0, false},
    {"UnknownModelTypeShowsTheCube", "ModelType=9", 1, 8, 0, false},
    {"ModelTypeZeroShowsTheCube", "ModelType=0", 1, 8, 0, false},
    {"EquationIndexBeyondTheList", "ModelType=3\r\nCurrentEquationIndex=7", 3, 3721, 0, true},
    {"EquationIndexBelowZero", "CurrentEquationIndex=-2", 1, 8, 0, false},
};

// AppTest is already a test class, so the parameter comes from the interface alone; TestWithParam
// would add a second test base.
class StoredModel : public AppTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredModel, BuildsAModelThatModelTypeNames) {
  const StoredCase& c = GetParam();
  folder.Write("model.tov", OneTriangleTov());
  std::string settings = c.settings;
  // The folder's path is known only at run time, so "@" marks its place in the table. The first
  // "@" is replaced.
  if (const auto at = settings.find('@'); at != std::string::npos) {
    settings.replace(at, 1, folder.Path().string() + "/");
  }
  folder.Write("veltra.ini", "[All]\r\n" + settings + "\r\n");
  app->StartUp();
  EXPECT_EQ(View().ModelType, c.modelType);
  EXPECT_EQ(State().Model.PointCount(), c.points);
  EXPECT_EQ(View().CurrentEquationIndex, c.equationIndex);
  const Calls log = TakeLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Busy"), c.busy ? 1 : 0);
  // Back at zero, so no busy state is left on after start-up.
  EXPECT_EQ(shell.busyDepth, 0);
}
INSTANTIATE_TEST_SUITE_P(Settings, StoredModel, ::testing::ValuesIn(kStored),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AppTest, EquationsFileFillsTheMenu) {
  folder.Write("equations.txt",
               "x*y       \r\nsaddle\r\n 1 -1  1\r\n 1 -1  1\r\n----\r\n"
               "  x+y\r\nplane\r\n 2 -2  1\r\n 2 -2  1\r\n----\r\n");
  app->StartUp();
  // Numbers count up from 600 in file order, and the padding at either end of an expression is
  // cut. The description lines stay out of the menu.
  EXPECT_EQ(shell.equationMenu,
            (std::vector<std::pair<int, std::string>>{{600, "x*y"}, {601, "x+y"}}));
}

TEST_F(AppTest, SlowTimerPeriodsAreKeptAndBadOnesMadeSafe) {
  struct Row {
    const char* stored;
    int period;
  };
  // Halves go to the even number: 2.5 becomes 2 but 3.5 becomes 4. Zero and negative values become
  // 1.
  const Row rows[] = {{"500", 500}, {"2.5", 2}, {"3.5", 4}, {"0", 1}, {"-40", 1}};
  for (const Row& row : rows) {
    TempFolder files;
    // A new shell and program for each row, so no period is carried over from the row before.
    FakeShell window;
    files.Write("veltra.ini", std::string("[All]\r\nSpeed=") + row.stored + "\r\n");
    Application program(window, {files.File("veltra.ini"), files.File("equations.txt")});
    program.StartUp();
    EXPECT_EQ(window.timerPeriod, row.period) << row.stored;
  }
}

}  // namespace
}  // namespace veltra::testing
