// Every command of the table: the calls it makes on the window, in order, and what it leaves
// in the program's state. The program starts with no files (defaults, the cube, the default
// equation) in a 640 x 480 area.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/commands/option_cycles.h"
#include "app_fixture.h"
#include "expected_calls.h"
#include "model/model_store.h"

namespace veltra::testing {
namespace {

using Arrange = std::function<void(AppTest&)>;
using Check = std::function<void(AppTest&)>;

// One command with the exact log it has to produce and a check of the state afterwards. The check
// is called without a test for emptiness, so a row with nothing to look at passes kNothing;
// arrange may be left out.
struct CommandCase {
  std::string name;
  int id;
  Calls calls;
  Check check;
  Arrange arrange = nullptr;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

// The working coordinates equal a fresh fit of the same model to the graphic area.
void ExpectFitted(AppTest& t) {
  // The refit is done on a copy, so the program's own model stays as the command left it. The
  // comparison relies on ScaleToFit giving the same points whatever zoom or shift the working
  // coordinates had before.
  ModelStore fitted = t.State().Model;
  ScaleToFit(fitted, t.shell.graphicArea.width, t.shell.graphicArea.height);
  ASSERT_EQ(fitted.Points.size(), t.State().Model.Points.size());
  // Element 0 is left out here and in the loops below. The assertion on the sizes comes first
  // because the loop uses one index for both lists; when it fails it leaves this helper, not the
  // calling test.
  for (std::size_t i = 1; i < fitted.Points.size(); ++i) {
    EXPECT_EQ(fitted.Points[i].x, t.State().Model.Points[i].x) << "point " << i;
    EXPECT_EQ(fitted.Points[i].y, t.State().Model.Points[i].y) << "point " << i;
    EXPECT_EQ(fitted.Points[i].z, t.State().Model.Points[i].z) << "point " << i;
  }
}

// Gives an answer instead of failing, so that a test can also demand that the model is no longer
// fitted, as StepWhileStill does. It looks at x and y; z plays no part.
bool IsFitted(AppTest& t) {
  ModelStore fitted = t.State().Model;
  ScaleToFit(fitted, t.shell.graphicArea.width, t.shell.graphicArea.height);
  for (std::size_t i = 1; i < fitted.Points.size(); ++i) {
    if (fitted.Points[i].x != t.State().Model.Points[i].x ||
        fitted.Points[i].y != t.State().Model.Points[i].y)
      return false;
  }
  return true;
}

// Every point where a fresh fit puts it, scaled about the origin, then shifted.
Check MovedFromTheFit(double scale, double dx, double dy) {
  // With a scale of 1.2 and no shift, a point fitted at x = 100 is expected at 120, within 0.121.
  // The tolerance grows with the coordinate and stays at least 0.001, so points near the origin
  // are not held to an impossible precision. The values are captured by copy because the check
  // runs long after this function has returned.
  return [=](AppTest& t) {
    ModelStore fitted = t.State().Model;
    ScaleToFit(fitted, t.shell.graphicArea.width, t.shell.graphicArea.height);
    for (std::size_t i = 1; i < fitted.Points.size(); ++i) {
      const ModelPoint& p = t.State().Model.Points[i];
      const double x = fitted.Points[i].x * scale + dx, y = fitted.Points[i].y * scale + dy;
      EXPECT_NEAR(p.x, x, 1e-3 * (1 + std::abs(x))) << "point " << i;
      EXPECT_NEAR(p.y, y, 1e-3 * (1 + std::abs(y))) << "point " << i;
    }
  };
}

// Takes a pointer to a member, so a row can name the field it expects to change. It fits 32-bit
// integer fields; the float ones, NoLine and Angle, need a lambda of their own.
Check Field(std::int32_t ViewState::*field, std::int32_t expected) {
  return [=](AppTest& t) { EXPECT_EQ(t.View().*field, expected); };
}

// The pairs used below are 1 with 8 points for the cube, 2 with 402 for the sphere, 3 with 3721
// (61 x 61) for the default surface and 4 with 3 for the one-triangle file.
Check Shows(std::int32_t modelType, std::int32_t points) {
  return [=](AppTest& t) {
    EXPECT_EQ(t.View().ModelType, modelType);
    EXPECT_EQ(t.State().Model.PointCount(), points);
    ExpectFitted(t);
  };
}

// The list is copied into a vector because the array behind an initializer_list is gone by the
// time the returned function runs.
Arrange RunFirst(std::initializer_list<int> ids) {
  std::vector<int> list(ids);
  return [list](AppTest& t) {
    for (int id : list) t.app->Command(id);
  };
}

const Check kNothing = [](AppTest&) {};

// AppTest is a test fixture already, so the parameter comes from WithParamInterface; TestWithParam
// would add a second Test base.
class CommandTable : public AppTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTable, MakesItsCallsInOrder) {
  const CommandCase& c = GetParam();
  Start();
  if (c.arrange) c.arrange(*this);
  // Drops the calls logged while arranging, so that the comparison below sees those of the tested
  // command and no others.
  TakeLog();
  app->Command(c.id);
  EXPECT_EQ(TakeLog(), c.calls);
  c.check(*this);
}

// The rows also fix the starting state: the display type is 3, so Surfaces has to choose points
// first to see button 207 go on, and SurfacesAgain expects no button call. The power and spin
// switches change a field without drawing. NoLine is a float, and its rows fix the results for
// fractions too: 0.4 becomes 1 and 1.5 becomes 3.
const CommandCase kSwitches[] = {
    {"OnOff", 201, {}, Field(&ViewState::PowerOn, 0)},
    {"SpinX", 202, {}, Field(&ViewState::RotateX, 0)},
    {"SpinY", 203, {}, Field(&ViewState::RotateY, 0)},
    {"SpinZ", 204, {}, Field(&ViewState::RotateZ, 0)},
    {"OnOffTwice", 201, {}, Field(&ViewState::PowerOn, 1), RunFirst({201})},
    {"Points", 205, Join({kDrawInfo, {"Button 205 on"}}), Field(&ViewState::DisplayType, 1)},
    {"Lines", 206, Join({kDrawInfo, {"Button 206 on"}}), Field(&ViewState::DisplayType, 2)},
    {"Surfaces", 207, Join({kDrawInfo, {"Button 207 on"}}), Field(&ViewState::DisplayType, 3),
     RunFirst({205})},
    {"SurfacesAgain", 207, kDrawInfo, Field(&ViewState::DisplayType, 3)},
    {"BackfaceCull", 208, kDrawInfo, Field(&ViewState::BackFace, 0)},
    {"DepthSort", 209, kDrawInfo, Field(&ViewState::DepthSort, 0)},
    {"Projection", 222, kDrawInfo, Field(&ViewState::Projection, 1)},
    {"Gradient", 215, kRedrawInfo, Field(&ViewState::Gradient, 1)},
    {"Markers", 216, kRedrawInfo, Field(&ViewState::Markers, 1)},
    {"NoLine", 227, kRedrawInfo, [](AppTest& t) { EXPECT_EQ(t.View().NoLine, 1.0f); }},
    {"NoLineFromAFraction", 227, kRedrawInfo,
     [](AppTest& t) { EXPECT_EQ(t.View().NoLine, 1.0f); },
     [](AppTest& t) { t.View().NoLine = 0.4f; }},
    {"NoLineFromOnePointFive", 227, kRedrawInfo,
     [](AppTest& t) { EXPECT_EQ(t.View().NoLine, 3.0f); },
     [](AppTest& t) { t.View().NoLine = 1.5f; }},
};
// The prefix keeps the tables apart, so a row's name has to be unique within its own table.
INSTANTIATE_TEST_SUITE_P(Switches, CommandTable, ::testing::ValuesIn(kSwitches),
                         [](const auto& row) { return row.param.name; });

// Cycling the speed also restarts the timer with the new value, and a speed that is not in the
// cycle, such as 33, stays as it is. Step has an effect while the rotation is off, which is why
// its second row first runs 201.
const CommandCase kOptions[] = {
    {"SpeedCycles", 211, Join({kDrawInfo, {"Timer 60"}}), Field(&ViewState::Speed, 60)},
    {"SpeedOffTheList", 211, Join({kDrawInfo, {"Timer 33"}}), Field(&ViewState::Speed, 33),
     [](AppTest& t) { t.View().Speed = 33; }},
    {"AngleCycles", 212, kDrawInfo, [](AppTest& t) { EXPECT_EQ(t.View().Angle, 0.03f); }},
    {"PointSizeCycles", 213, kDrawInfo, Field(&ViewState::PointSize, 3)},
    {"ColorCycles", 214, {"BackColor 128", "Show", "Show"},
     [](AppTest& t) {
       EXPECT_EQ(t.View().CurrentBackColor, 128);
       EXPECT_EQ(t.View().ColorCycleIndex, 1);
     }},
    {"ZoomIn", 225, kShort, MovedFromTheFit(1.2, 0, 0)},
    {"ZoomOut", 226, kShort, MovedFromTheFit(0.8, 0, 0)},
    // Screen y grows downwards: "Up" lowers y.
    {"Left", 235, kDrawInfo, MovedFromTheFit(1, -25, 0)},
    {"Right", 236, kDrawInfo, MovedFromTheFit(1, 25, 0)},
    {"Up", 237, kDrawInfo, MovedFromTheFit(1, 0, -25)},
    {"Down", 238, kDrawInfo, MovedFromTheFit(1, 0, 25)},
    {"ResetAfterZoom", 218, kShort, ExpectFitted, RunFirst({225, 235})},
    {"StepWhileRotating", 219, {}, ExpectFitted},
    {"StepWhileStill", 219, {"Show"}, [](AppTest& t) { EXPECT_FALSE(IsFitted(t)); },
     RunFirst({201})},
    {"Help", 234, {"Message Veltra - 3D Graphics Laboratory"}, kNothing},
    {"Exit", 802, {"CloseWindow"}, kNothing},
    {"DataOff", 230,
     {"SuspendRedraw", "DestroyLeftPanel", "ResumeRedraw", "SuspendRedraw",
      "CreateGraphicArea 10 0 620 470", "BackColor 0", "Show", "Show", "ResumeRedraw"},
     [](AppTest& t) {
       EXPECT_EQ(t.View().DataDisplay, 0);
       EXPECT_FALSE(t.shell.infoPanel.has_value());
       // Half of the new width of 620. The centre is counted from the left edge of the graphic
       // area, not of the window.
       EXPECT_EQ(t.View().GraphicCentreX, 310.0f);
       ExpectFitted(t);
     }},
    {"DataOnAgain", 230,
     Join({kPanel,
           {"SuspendRedraw", "CreateGraphicArea 195 0 435 470", "ResizeInfoPanel 175 450",
            "BackColor 0", "Show", "Show", "ResumeRedraw", "InfoText"}}),
     [](AppTest& t) {
       EXPECT_EQ(t.View().DataDisplay, 1);
       // Half of 435, the width left beside the panel: 640 less 195 on the left and 10 on the
       // right.
       EXPECT_EQ(t.View().GraphicCentreX, 217.5f);
     },
     RunFirst({230})},
};
INSTANTIATE_TEST_SUITE_P(Options, CommandTable, ::testing::ValuesIn(kOptions),
                         [](const auto& row) { return row.param.name; });

// Identifiers follow the order of the arrays from 400, 420 and 440: command 405 is speeds[5], so
// it sets 40 and expects "Timer 40". The loop bounds repeat the array lengths and have to change
// with them.
std::vector<CommandCase> PresetCases() {
  const std::int32_t speeds[] = {1, 2, 5, 10, 20, 40, 60, 80, 100, 250, 500};
  const float angles[] = {0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.10f, 0.20f};
  const std::int32_t sizes[] = {1, 2, 3, 4, 5, 10, 25, 50};
  std::vector<CommandCase> cases;
  for (int i = 0; i < 11; ++i) {
    cases.push_back({"Speed" + std::to_string(speeds[i]), 400 + i,
                     {"InfoText", "Timer " + std::to_string(speeds[i])},
                     Field(&ViewState::Speed, speeds[i])});
  }
  for (int i = 0; i < 7; ++i) {
    const float angle = angles[i];
    // Named by position, since the dot of a value such as 0.01 is not allowed in a test name. The
    // lambda holds its own copy of the angle, because the array ends with this function.
    cases.push_back({"AngleItem" + std::to_string(i), 420 + i, {"InfoText"},
                     [angle](AppTest& t) { EXPECT_EQ(t.View().Angle, angle); }});
  }
  for (int i = 0; i < 8; ++i) {
    cases.push_back({"PointSize" + std::to_string(sizes[i]), 440 + i, kDrawInfo,
                     Field(&ViewState::PointSize, sizes[i])});
  }
  return cases;
}
INSTANTIATE_TEST_SUITE_P(Presets, CommandTable, ::testing::ValuesIn(PresetCases()),
                         [](const auto& row) { return row.param.name; });

// The number after ChooseColor is the colour the dialog starts from. Without a colorAnswer the
// start colour comes back, and the command still stores it and draws: cancelling the background
// after one cycle step makes BackColor 128 as well.
const CommandCase kColours[] = {
    {"BackgroundChosen", 460, {"ChooseColor 0", "BackColor 65280", "Show", "Show"},
     [](AppTest& t) {
       EXPECT_EQ(t.View().BackColor, 65280);
       EXPECT_EQ(t.View().CurrentBackColor, 65280);
     },
     [](AppTest& t) { t.shell.colorAnswer = 65280; }},
    {"BackgroundCancelledStartsFromTheCurrent", 460, {"ChooseColor 128", "BackColor 128", "Show", "Show"},
     [](AppTest& t) {
       EXPECT_EQ(t.View().BackColor, 128);
       EXPECT_EQ(t.View().CurrentBackColor, 128);
     },
     RunFirst({214})},
    {"PointChosen", 461, {"ChooseColor 255", "Show", "Show"}, Field(&ViewState::PointColor, 7),
     [](AppTest& t) { t.shell.colorAnswer = 7; }},
    {"PointCancelled", 461, {"ChooseColor 255", "Show", "Show"}, Field(&ViewState::PointColor, 255)},
    {"LineChosen", 462, {"ChooseColor 65535", "Show", "Show"}, Field(&ViewState::LineColor, 8),
     [](AppTest& t) { t.shell.colorAnswer = 8; }},
    {"TriangleChosen", 463, {"ChooseColor 128", "Show", "Show"}, Field(&ViewState::TriangleColor, 9),
     [](AppTest& t) { t.shell.colorAnswer = 9; }},
};
INSTANTIATE_TEST_SUITE_P(Colours, CommandTable, ::testing::ValuesIn(kColours),
                         [](const auto& row) { return row.param.name; });

// Builds a path in the test's folder without creating the file, which is how gone.tov comes to be
// missing. Keeping the bare pointer works because the rows pass string literals.
Arrange SetFile(const char* name) {
  return [name](AppTest& t) { t.View().CurrentFileName = t.folder.File(name); };
}
// Writes model.tov in every case, so the outcome depends on the answer of the dialog and not on an
// empty folder. An empty name gives an empty answer; absent.tov gives a path where no file lies.
Arrange Offer(const char* name) {
  return [name](AppTest& t) {
    t.folder.Write("model.tov", OneTriangleTov());
    t.shell.openFileAnswer = name[0] ? t.folder.File(name) : std::string();
  };
}

// A file that cannot be opened has to leave the cube with its 8 points in place and log the reason
// alone, with no panel, busy or recent-file calls. Items 210 cycle from the cube to the sphere and
// from there to the surface.
const CommandCase kModels[] = {
    {"Cube", 300, Join({kPanel, kDrawInfo}), Shows(1, 8), RunFirst({301})},
    {"Sphere", 301, Join({kPanel, kDrawInfo}), Shows(2, 402)},
    {"LastEquation", 302, Join({kEditorPanel, kBusy, kDrawInfo}), Shows(3, 3721)},
    {"DisplayCycles", 210, Join({kBusy, kPanel, kDrawInfo}), Shows(2, 402)},
    {"DisplayCyclesToTheEquation", 210, Join({kBusy, kEditorPanel, kDrawInfo}), Shows(3, 3721),
     RunFirst({301})},
    {"LastFileGoneChangesNothingAndSaysWhy", 303,
     {"Status 0 Cannot open gone.tov: no such file or directory"}, Shows(1, 8),
     SetFile("gone.tov")},
    {"LastFile", 303, Join({kPanel, kBusy, {"RecentFiles 1"}, kDrawInfo}), Shows(4, 3),
     [](AppTest& t) {
       t.folder.Write("model.tov", OneTriangleTov());
       t.View().CurrentFileName = t.folder.File("model.tov");
     }},
    {"OpenFileCancelledChangesNothing", 220, {"ChooseOpenFile "},
     [](AppTest& t) {
       Shows(1, 8)(t);
       EXPECT_EQ(t.State().SelectedFileName, "");
     },
     Offer("")},
    {"OpenFileNamingNoFileChangesNothingAndSaysWhy", 220,
     {"ChooseOpenFile ", "Status 0 Cannot open absent.tov: no such file or directory"},
     Shows(1, 8), Offer("absent.tov")},
    {"OpenFile", 220, Join({{"ChooseOpenFile "}, kPanel, kBusy, {"RecentFiles 1"}, kDrawInfo}),
     [](AppTest& t) {
       Shows(4, 3)(t);
       EXPECT_EQ(t.View().CurrentFileName, t.folder.File("model.tov"));
       EXPECT_EQ(t.State().SelectedFileName, t.folder.File("model.tov"));
     },
     Offer("model.tov")},
    {"OpenItemIsTheOpenFileButton", 803,
     Join({{"ChooseOpenFile "}, kPanel, kBusy, {"RecentFiles 1"}, kDrawInfo}), Shows(4, 3),
     Offer("model.tov")},
    {"RecentItemBeyondTheListDoesNothing", 817, {}, Shows(1, 8)},
    {"SavePictureCancelled", 804, {"ChooseSaveFile veltra.png"}, kNothing},
};
INSTANTIATE_TEST_SUITE_P(Models, CommandTable, ::testing::ValuesIn(kModels),
                         [](const auto& row) { return row.param.name; });

// The index is checked apart from the number of entries because it may lie beyond the list: item
// 700 stores 100 while the one existing equation is shown.
Check EquationShown(std::size_t entries, std::int32_t index) {
  return [=](AppTest& t) {
    EXPECT_EQ(t.View().ModelType, 3);
    EXPECT_EQ(t.State().Equations.size(), entries);
    EXPECT_EQ(t.View().CurrentEquationIndex, index);
    EXPECT_EQ(t.State().Model.PointCount(), 3721);
    ExpectFitted(t);
  };
}

// Command 302 has to come first: it fills the editor boxes, and would overwrite text typed before
// it. Boxes 521 to 526 take maximum, minimum and step for x and then for y, so box 522 gets "-2".
Arrange TypeIntoEditor() {
  return [](AppTest& t) {
    t.app->Command(302);
    t.shell.editBoxes[520] = "x+y";
    t.shell.editBoxes[527] = "plane";
    const char* numbers[] = {"2", "-2", "1", "2", "-2", "1"};
    for (int id = 521; id <= 526; ++id) t.shell.editBoxes[id] = numbers[id - 521];
  };
}

// Parts of kEditorPanel are cut out by position (5, 13 and the last call), so a call added to that
// sequence moves these offsets. Where an entry changes, the equation menu is cleared and filled
// again before the surface is built.
const CommandCase kEquations[] = {
    {"EquationFromACube", 221, Join({kEditorPanel, BoxTextsOf(kEditorPanel), kBusy, kDrawInfo}),
     EquationShown(1, 0)},
    {"EquationSteps", 221,
     Join({kEditorPanel, BoxTextsOf(EditorPanelDescribed("New Equation")), kBusy, kDrawInfo}),
     EquationShown(2, 1), RunFirst({231, 600})},
    {"EquationItem", 600, Join({kEditorPanel, kBusy, kDrawInfo}), EquationShown(1, 0)},
    {"SecondEquationItemFromACube", 601,
     Join({EditorPanelDescribed("New Equation"), kBusy, kDrawInfo}), EquationShown(2, 1),
     RunFirst({231, 300})},
    {"EquationItemBeyondTheListShowsTheFirst", 700, Join({kEditorPanel, kBusy, kDrawInfo}),
     EquationShown(1, 100)},
    // "New" shows surfaces, and so does the display group.
    {"NewFromACube", 231,
     Join({{"MenuItem 601 sin(sqr(x*x+y*y))"}, EditorPanelDescribed("New Equation"), kBusy,
           kDrawInfo, {"Button 207 on"}}),
     [](AppTest& t) {
       EquationShown(2, 1)(t);
       EXPECT_EQ(t.View().DisplayType, 3);
     },
     RunFirst({205})},
    {"DeleteTheOnlyEquation", 239,
     Join({{"Message Delete Equation"}, kEditorPanel, kBusy, kDrawInfo}),
     [](AppTest& t) {
       EquationShown(1, 0)(t);
       // Ends the check before messages[0] is read if there is no message.
       ASSERT_EQ(t.shell.messages.size(), 1u);
       EXPECT_EQ(t.shell.messages[0].text, "Cannot delete last equation!");
       EXPECT_FALSE(t.shell.messages[0].ownerless);
     }},
    {"DeleteTheNewEquation", 239,
     Join({{"ClearEquationMenu", "MenuItem 600 sin(sqr(x*x+y*y))"},
           Calls(kEditorPanel.begin() + 13, kEditorPanel.end() - 1), kEditorPanel, kBusy,
           kDrawInfo}),
     [](AppTest& t) {
       EquationShown(1, 0)(t);
       EXPECT_EQ(t.shell.equationMenu.size(), 1u);
     },
     RunFirst({231})},
    {"DeleteFromACubeSwitchesToTheEquation", 239,
     Join({{"ClearEquationMenu", "MenuItem 600 sin(sqr(x*x+y*y))"}, kEditorPanel, kBusy,
           kDrawInfo}),
     EquationShown(1, 0), RunFirst({231, 300})},
    {"UpdateFromACubeSwitchesAndKeepsTheEntry", 232,
     Join({kEditorPanel, kBusy, kDrawInfo}), EquationShown(1, 0)},
    {"Update", 232,
     Join({{"ClearEquationMenu", "MenuItem 600 x+y"},
           {"SuspendRedraw", "DestroyLeftPanel", "CreateTimingBar 10 0 170 15", "TimingBar 0",
            "CreateInfoPanel 10 120 175 350"},
           Calls(kEditorPanel.begin() + 5, kEditorPanel.begin() + 13),
           {"SetEditText 520 x+y", "SetEditText 527 plane", "SetEditText 521  2",
            "SetEditText 522 -2", "SetEditText 523  1", "SetEditText 524  2",
            "SetEditText 525 -2", "SetEditText 526  1", "ResumeRedraw"},
           kBusy, kDrawInfo}),
     [](AppTest& t) {
       const EquationEntry& entry = t.State().Equations[0];
       // Stored texts are padded, so the expected ones are padded too, while the menu is expected
       // to show the plain "x+y". The step of 1 from -2 to 2 gives 5 values a side.
       EXPECT_EQ(entry.Expression, PadEquationText("x+y"));
       EXPECT_EQ(entry.XMax, 2.0f);
       EXPECT_EQ(entry.XMin, -2.0f);
       EXPECT_EQ(entry.YMin, -2.0f);
       EXPECT_EQ(entry.Description, PadEquationText("plane"));
       // The plane over a 5 x 5 grid, and the menu shows the new text.
       EXPECT_EQ(t.State().Model.PointCount(), 25);
       EXPECT_EQ(t.shell.equationMenu.at(0).second, "x+y");
     },
     TypeIntoEditor()},
    {"Save", 233, {},
     [](AppTest& t) {
       // Tests that the saved file begins with the expression; what follows it is not compared.
       EXPECT_EQ(ReadFile(t.folder.File("equations.txt")).rfind("sin(sqr(x*x+y*y))", 0), 0u);
     }},
};
INSTANTIATE_TEST_SUITE_P(Equations, CommandTable, ::testing::ValuesIn(kEquations),
                         [](const auto& row) { return row.param.name; });

// Identifiers between and beyond the table's ranges do nothing at all.
class UnknownCommand : public AppTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnknownCommand, DoesNothing) {
  Start();
  const std::string panel = shell.infoFixed;
  app->Command(GetParam());
  // The log is read without being emptied first, so this also relies on Start leaving it empty.
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(shell.infoFixed, panel);
  EXPECT_TRUE(IsFitted(*this));
}
// Many of these sit right beside a range in use: 411 after the speeds, 427 after the angles, 448
// after the point sizes, 599 and 701 around the equations. -600 shows that the sign is not
// dropped.
INSTANTIATE_TEST_SUITE_P(Gaps, UnknownCommand,
                         ::testing::Values(0, 200, 217, 223, 224, 228, 229, 248, 299, 304,
                                           399, 411, 419, 427, 439, 448, 459, 464, 500, 599,
                                           701, 801, 805, 809, 818, -600));

TEST_F(AppTest, DoubleClickResetsAndRefitsWhileRotating) {
  Start();
  app->Command(225);
  // A frame of rotation on top of the zoom, so the double click has both to undo; the log is
  // emptied afterwards to leave its own calls.
  app->Tick();
  TakeLog();
  app->GraphicDoubleClick();
  EXPECT_EQ(TakeLog(), kShort);
  ExpectFitted(*this);
}

// Gradient, Markers and No Line draw the last projection again; the others project anew.
TEST_F(AppTest, OnlyTheColourSwitchesSkipTheProjection) {
  struct Row {
    int id;
    bool projects;
  };
  const Row rows[] = {{215, false}, {216, false}, {227, false}, {208, true},
                      {209, true},  {222, true},  {213, true},  {225, true}};
  Start();
  for (const Row& row : rows) {
    // The screen position of point 1 is now out of date, and a command that projects has to change
    // it. Shifts add up over rows that skip the projection, so the first projecting row after
    // them, 208, takes them in together.
    MoveLeft(State().Model);  // working coordinates change, no frame yet
    const float before = State().Model.Points[1].screenX;
    app->Command(row.id);
    EXPECT_EQ(State().Model.Points[1].screenX != before, row.projects) << row.id;
  }
}

}  // namespace
}  // namespace veltra::testing
