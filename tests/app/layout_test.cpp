// The layout rule: where the graphic area and the information panel go for a client size,
// the graphic centre, and the order of the pass.
#include <gtest/gtest.h>

#include "app/commands/option_cycles.h"
#include "app/window/layout.h"
#include "app_fixture.h"
#include "expected_calls.h"

namespace veltra::testing {
namespace {

// Checks where the graphic area and the information panel go for a client size, and in which order
// a resize makes its calls. The table test starts the app, sets the view and the fake client size,
// calls Resize(), and compares the recorded calls, the centre and the fit of the model. Two
// further tests cover a minimised window, which must change nothing, and the rectangle functions
// by themselves at extreme sizes.
struct LayoutCase {
  const char* name;
  ShellSize client;
  std::int32_t dataDisplay;
  std::int32_t modelType;
  ShellRect graphic;
  float centreX, centreY;
  int panelHeight;  // -1: the panel is not resized
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// For 640 x 480 beside the panel the width is 640 - 195 - 10 = 435, the height 480 - 10 = 470, and
// the centre is half of each, measured within the area. The panel gets 480 - 30 = 450, or 480 -
// 130 = 350 under the editor. The area is at least 1 x 1 and the panel's height at least 0; the
// desktop limits the area but not the panel.
const LayoutCase kLayouts[] = {
    {"BesideThePanel", {640, 480}, 1, 1, {195, 0, 435, 470}, 217.5f, 235.0f, 450},
    {"WithoutThePanel", {640, 480}, 0, 1, {10, 0, 620, 470}, 310.0f, 235.0f, -1},
    {"OddWidthGivesAHalfPixel", {825, 351}, 0, 2, {10, 0, 805, 341}, 402.5f, 170.5f, -1},
    {"PanelBelowTheEditor", {640, 480}, 1, 3, {195, 0, 435, 470}, 217.5f, 235.0f, 350},
    {"SmallerThanTheMarginsKeepsOnePixel", {100, 5}, 1, 1, {195, 0, 1, 1}, 0.5f, 0.5f, 0},
    {"NoAreaAtAll", {0, 0}, 0, 1, {10, 0, 1, 1}, 0.5f, 0.5f, -1},
    {"ExactlyTheMargins", {205, 10}, 1, 3, {195, 0, 1, 1}, 0.5f, 0.5f, 0},
    // The fake's desktop is 1920 x 1080: a window stretched beyond it shows no larger picture.
    {"NoLargerThanTheDesktop", {30000, 30000}, 1, 1, {195, 0, 1920, 1080}, 960.0f, 540.0f, 29970},
    {"NoWiderThanTheDesktop", {3000, 480}, 0, 1, {10, 0, 1920, 470}, 960.0f, 235.0f, -1},
};

class Layout : public AppTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, PlacesTheAreaAndCentresTheModel) {
  const LayoutCase& c = GetParam();
  Start();
  // Set in the state rather than by commands, which would add calls of their own to the log.
  View().DataDisplay = c.dataDisplay;
  View().ModelType = c.modelType;
  // 0x696969 is 6908265 in decimal, the number expected in the log: the new area must be given the
  // stored colour again.
  View().CurrentBackColor = 0x696969;
  shell.client = c.client;
  app->Resize();

  const ShellRect& g = c.graphic;
  Calls expected = {"SuspendRedraw", "CreateGraphicArea " + std::to_string(g.x) + " " +
                                         std::to_string(g.y) + " " + std::to_string(g.width) +
                                         " " + std::to_string(g.height)};
  if (c.panelHeight >= 0) expected.push_back("ResizeInfoPanel 175 " + std::to_string(c.panelHeight));
  // The area is replaced and drawn between suspend and resume; the panel's text follows after
  // that.
  expected.insert(expected.end(), {"BackColor 6908265", "Show", "Show", "ResumeRedraw"});
  if (c.dataDisplay == 1) expected.push_back("InfoText");
  EXPECT_EQ(TakeLog(), expected);
  EXPECT_EQ(View().GraphicCentreX, c.centreX);
  EXPECT_EQ(View().GraphicCentreY, c.centreY);

  // Fitting a copy to the expected area must change nothing, which shows that Resize() had already
  // fitted the model to that size.
  ModelStore fitted = State().Model;
  ScaleToFit(fitted, g.width, g.height);
  EXPECT_EQ(State().Model.ModelRadius, fitted.ModelRadius);
  EXPECT_EQ(State().Model.Points[1].x, fitted.Points[1].x);
}
INSTANTIATE_TEST_SUITE_P(Sizes, Layout, ::testing::ValuesIn(kLayouts),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AppTest, MinimisedWindowIsNotLaidOut) {
  Start();
  // The pan leaves a mark on the model that a layout would wipe out, so an unchanged x proves that
  // none took place.
  MoveRight(State().Model);
  const float x = State().Model.Points[1].x;
  shell.minimized = true;
  shell.client = {0, 0};
  app->Resize();
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(State().Model.Points[1].x, x);
  EXPECT_EQ(View().GraphicCentreX, 217.5f);

  shell.minimized = false;
  shell.client = {640, 480};
  app->Resize();  // the restore lays out again and undoes the pan
  EXPECT_NE(State().Model.Points[1].x, x);
}

TEST(LayoutRule, PanelRectsFollowTheHeight) {
  struct Row {
    int height;
    bool editor;
    ShellRect panel;
  };
  // The last height is the smallest int, written as a difference because 2147483648 does not fit
  // an int; taking the margin from it in int would overflow.
  const Row rows[] = {{480, false, {10, 20, 175, 450}},
                      {480, true, {10, 120, 175, 350}},
                      {25, true, {10, 120, 175, 0}},
                      {-2147483647 - 1, false, {10, 20, 175, 0}}};
  for (const Row& row : rows) {
    const ShellRect r = InfoPanelRect({640, row.height}, row.editor);
    EXPECT_EQ(r.x, row.panel.x);
    EXPECT_EQ(r.y, row.panel.y);
    EXPECT_EQ(r.width, row.panel.width);
    EXPECT_EQ(r.height, row.panel.height) << row.height;
  }
  // The width falls to the minimum of 1, and the height is 2147483647 - 10: this function knows no
  // desktop limit.
  const ShellRect huge = GraphicAreaRect({-2147483647 - 1, 2147483647}, 1);
  EXPECT_EQ(huge.width, 1);
  EXPECT_EQ(huge.height, 2147483637);
}

}  // namespace
}  // namespace veltra::testing
