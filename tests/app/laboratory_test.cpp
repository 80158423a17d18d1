// The laboratory's switches in the window: their commands, the panel's lines, the status
// bar's read-outs, and the replay on the animation timer.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <chrono>

#include "app/commands/replay.h"
#include "app/core/frame_readout.h"
#include "app/core/info_panel.h"
#include "app_fixture.h"
#include "expected_calls.h"

namespace veltra::testing {
namespace {

using std::chrono::milliseconds;

struct SwitchRow {
  int id;
  std::int32_t ViewState::*field;
};
const SwitchRow kSwitches[] = {{240, &ViewState::DepthTest},
                               {241, &ViewState::PainterErrors},
                               {242, &ViewState::Shading},
                               {243, &ViewState::StageReadout},
                               {245, &ViewState::Overdraw},
                               {246, &ViewState::DepthImage},
                               {247, &ViewState::ShowCulled}};

// Each switch turns on and off again, drawing the frame anew and describing it; with neither
// read-out on the status bar's second part is emptied. A stored 2 counts as on and turns off.
TEST_F(AppTest, LabSwitchesToggleDrawAndDescribe) {
  Start();
  for (const SwitchRow& row : kSwitches) {
    SCOPED_TRACE(row.id);
    app->Command(row.id);
    EXPECT_EQ(View().*row.field, 1);
    const Calls on = TakeLog();
    if (row.id == 243) {  // the read-out of the frame just drawn, before the panel
      ASSERT_EQ(on.size(), 4u);
      EXPECT_EQ(on[2].rfind("Status 1 project ", 0), 0u) << on[2];
      EXPECT_EQ(on[3], "InfoText");
    } else {
      // The map of painter's errors and the overdraw map keep the part for their text, which
      // a surface other than a raster one (the fake's) never gives.
      const bool keepsPart = row.id == 241 || row.id == 245;
      EXPECT_EQ(on, keepsPart ? kDrawInfo : Join({{"Status 1 "}, kDrawInfo}));
    }
    app->Command(row.id);
    EXPECT_EQ(View().*row.field, 0);
    EXPECT_EQ(TakeLog(), Join({{"Status 1 "}, kDrawInfo}));
    View().*row.field = 2;
    app->Command(row.id);
    EXPECT_EQ(View().*row.field, 0);
    TakeLog();
  }
}

// The panel tells of the switches only while one of them is on, after "Markers".
TEST_F(AppTest, PanelListsTheLabSwitchesWhileOneIsOn) {
  Start();
  const std::string plain = InfoPanelText(State());
  EXPECT_EQ(plain.find("Depth Test"), std::string::npos);
  View().Shading = 1;
  const std::string text = InfoPanelText(State());
  const std::string block =
      "Markers: Off\r\n\r\nDepth Test: Off\r\nPainter's Errors: Off\r\nShading: On\r\n"
      "Stage Read-out: Off\r\nOverdraw: Off\r\nDepth Image: Off\r\nCulled Faces: Off\r\n"
      "\r\nSpeed:  40\r\n";
  EXPECT_NE(text.find(block), std::string::npos) << text;
  EXPECT_EQ(text.size(),
            plain.size() + block.size() - std::string("Markers: Off\r\n\r\nSpeed:  40\r\n").size());
}

TEST(OverdrawText, GivesTheMeanPaintsOfACoveredPixelAndTheMost) {
  EXPECT_EQ(OverdrawText(342, 100, 57), "Overdraw: 3.42 paints per covered pixel, most 57");
  EXPECT_EQ(OverdrawText(2, 3, 1), "Overdraw: 0.67 paints per covered pixel, most 1");
  EXPECT_EQ(OverdrawText(1234567, 1000, 1500),
            "Overdraw: 1,234.57 paints per covered pixel, most 1,500");
  EXPECT_EQ(OverdrawText(1999, 1000, 9), "Overdraw: 2.00 paints per covered pixel, most 9");
  EXPECT_EQ(OverdrawText(0, 0, 0), "Overdraw: 0.00 paints per covered pixel, most 0");
}

TEST(PainterErrorsText, GivesThePixelsAndTheirShareOfThePicture) {
  EXPECT_EQ(PainterErrorsText(1234, 152345), "Painter's errors: 1,234 px (0.81 %)");
  EXPECT_EQ(PainterErrorsText(0, 480000), "Painter's errors: 0 px (0.00 %)");
  EXPECT_EQ(PainterErrorsText(2500000, 2500000), "Painter's errors: 2,500,000 px (100.00 %)");
  EXPECT_EQ(PainterErrorsText(0, 0), "Painter's errors: 0 px (0.00 %)");
}

FrameStats Timed(FrameStats::Clock::time_point end, double rotate, double sort, double draw) {
  FrameStats stats;
  stats.measuring = true;
  stats.ran = {true, true, true, true};
  stats.names = {"rotate+project", "depth+cull", "sort", "draw"};
  stats.ms = {rotate, 2.0, sort, draw};
  stats.culled = 498112;
  stats.drawn = 501888;
  stats.end = end;
  return stats;
}

// The first frame shows at once; later frames at most four times a second, with the mean of
// each pass since the last text and the frames per second over that time.
TEST(StageReadout, ShowsMeansAtMostFourTimesASecond) {
  StageWindow window;
  const auto t0 = FrameStats::Clock::time_point{} + std::chrono::hours(1);
  const auto first = StageReadoutAfter(window, Timed(t0, 3.0, 12.0, 18.0), true);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(*first,
            "rotate+project 3.0 \u00b7 depth+cull 2.0 (498,112) \u00b7 sort 12.0 \u00b7 "
            "draw 18.0 ms (501,888)");
  EXPECT_FALSE(StageReadoutAfter(window, Timed(t0 + milliseconds(100), 3.2, 10.0, 18.0), true));
  EXPECT_FALSE(StageReadoutAfter(window, Timed(t0 + milliseconds(200), 3.4, 11.0, 19.0), true));
  const auto due = StageReadoutAfter(window, Timed(t0 + milliseconds(250), 3.6, 12.0, 20.0), false);
  ASSERT_TRUE(due.has_value());
  EXPECT_EQ(*due,
            "12.0 fps \u00b7 rotate+project 3.4 \u00b7 depth+cull 2.0 \u00b7 sort 11.0 \u00b7 "
            "draw 19.0 ms (501,888)");
  EXPECT_FALSE(StageReadoutAfter(window, Timed(t0 + milliseconds(400), 1, 1, 1), false));
  FrameStats off = Timed(t0 + milliseconds(900), 1, 1, 1);
  off.measuring = false;
  EXPECT_FALSE(StageReadoutAfter(window, off, false));
  const auto later = StageReadoutAfter(window, Timed(t0 + milliseconds(750), 2, 4, 6), false);
  ASSERT_TRUE(later.has_value());
  EXPECT_EQ(later->substr(0, 11), "4.0 fps \u00b7 ");
}

// The status bar's second part follows each frame: the errors map's count while it is on,
// else the stage read-out; nothing while the frame drew no map.
TEST_F(AppTest, StatusPartTwoFollowsTheFrame) {
  Start();
  View().PainterErrors = 1;
  State().Frame.stats.errorPixels = 1234;
  State().Frame.stats.pixels = 152345;
  ShowFrameReadout(State(), shell);
  EXPECT_EQ(shell.status[1], "Painter's errors: 1,234 px (0.81 %)");
  State().Frame.stats.errorPixels = -1;
  shell.status[1] = "kept";
  ShowFrameReadout(State(), shell);
  EXPECT_EQ(shell.status[1], "kept");
  View().PainterErrors = 0;
  app->Command(243);  // the read-out on: the frame it draws shows at once
  EXPECT_NE(shell.status[1].find("draw "), std::string::npos) << shell.status[1];
  EXPECT_NE(shell.status[1].find(" ms ("), std::string::npos) << shell.status[1];
  app->Command(243);
  EXPECT_EQ(shell.status[1], "");
}

// The first read-out after a new model is shown has no frames per second: the time since the
// text before was spent building the model (a quarter of a second here), which one frame
// cannot tell apart from drawing.
TEST_F(AppTest, TheFirstStageReadOutAfterANewModelHasNoFramesPerSecond) {
  Start();
  app->Command(243);
  ASSERT_NE(shell.status[1].find("draw "), std::string::npos) << shell.status[1];
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  app->Command(301);  // the sphere
  EXPECT_NE(shell.status[1].find("draw "), std::string::npos) << shell.status[1];
  EXPECT_EQ(shell.status[1].find("fps"), std::string::npos) << shell.status[1];
}

TEST(ReplayTicks, TakeAboutThreeSecondsOfTheTimer) {
  EXPECT_EQ(ReplayTicks(40), 75);
  EXPECT_EQ(ReplayTicks(500), 6);
  EXPECT_EQ(ReplayTicks(1), 3000);
  EXPECT_EQ(ReplayTicks(0), 3000);
  EXPECT_EQ(ReplayTicks(-5), 3000);
  EXPECT_EQ(ReplayTicks(7000), 1);
}

// The ticks draw the frame again a share at a time and do not turn the model meanwhile; after
// the last share the frame is drawn once more as usual and the model turns again.
TEST_F(AppTest, ReplayTakesTheTicksUntilItIsDone) {
  Start();
  View().Speed = 500;  // six ticks
  app->Tick();         // the cube turned: three faces, six triangles
  TakeLog();
  app->Command(244);
  EXPECT_EQ(TakeLog(), (Calls{"Show"}));  // cleared and shown
  EXPECT_EQ(State().Replay.length, 6);
  const float x = State().Model.Points[1].x;
  for (int tick = 1; tick <= 6; ++tick) {
    app->Tick();
    EXPECT_EQ(State().Model.Points[1].x, x) << tick;
    EXPECT_EQ(State().Replay.cursor.shown, tick) << tick;
    EXPECT_EQ(shell.surface.polygons, tick) << tick;
  }
  EXPECT_FALSE(State().Replay.running);
  app->Tick();
  EXPECT_NE(State().Model.Points[1].x, x);
}

// Any other command ends the replay with the whole frame drawn again; a new frame ends it too.
TEST_F(AppTest, AnyOtherCommandOrANewFrameEndsTheReplay) {
  Start();
  app->Command(244);
  app->Tick();
  EXPECT_TRUE(State().Replay.running);
  TakeLog();
  app->Command(202);  // "x": draws nothing of its own
  EXPECT_EQ(TakeLog(), (Calls{"Show"}));
  EXPECT_FALSE(State().Replay.running);
  EXPECT_EQ(shell.surface.filledPolygons, 2);  // the whole frame: the cube seen face on
  app->Command(244);
  app->Wheel(120);
  EXPECT_FALSE(State().Replay.running);
  app->Command(244);
  app->Command(244);  // starts again
  EXPECT_TRUE(State().Replay.running);
  EXPECT_EQ(State().Replay.tick, 0);
}

}  // namespace
}  // namespace veltra::testing
