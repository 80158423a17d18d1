// The animation tick with a scripted time-stamp counter, and its read-out.
#include <gtest/gtest.h>

#include <limits>

#include "app/commands/animation_tick.h"
#include "app_fixture.h"

namespace veltra::testing {
namespace {

TEST(TimingReadout, ShowsTheShareOfThePauseWithTwoDecimals) {
  struct Row {
    std::uint64_t work, pause;
    const char* text;
    int bar;
  };
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  const Row rows[] = {
      {0, 1000, "0.00%", 0},
      {1234, 10000, "12.34%", 12},
      {1, 8, "12.50%", 12},  // the bar rounds an exact half to even
      {3, 8, "37.50%", 38},
      {1, 3, "33.33%", 33},
      {2, 3, "66.67%", 67},
      {1, 1, "100.00%", 100},
      {5, 1, "500.00%", 500},
      {1, 16000, "0.01%", 0},  // 0.00625 %: hundredths round to 1
      {7, 0, "0.00%", 0},      // no pause: no division
      {0, 0, "0.00%", 0},
      {kMax, 1, "1000000000000000.00%", std::numeric_limits<int>::max()},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(TimingReadoutText(row.work, row.pause), row.text) << row.work << "/" << row.pause;
    EXPECT_EQ(TimingBarPosition(row.work, row.pause), row.bar) << row.work << "/" << row.pause;
  }
}

TEST_F(AppTest, TickMeasuresTheFrameAgainstThePauseBeforeIt) {
  Start();
  // Each tick reads the counter four times: now, start, end of the frame, end of the tick.
  shell.stamps = {1000, 1000, 1100, 1150,   // pause 1000 since 0, frame 100
                  2150, 2160, 2660, 2700,   // pause 1000, frame 500
                  2800, 2800, 3050, 3060};  // pause 100, frame 250
  const std::pair<const char*, int> readouts[] = {{"10.00%", 10}, {"50.00%", 50},
                                                  {"250.00%", 250}};
  for (const auto& [text, bar] : readouts) {
    const float before = State().Model.Points[1].x;
    app->Tick();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Show", std::string("Status 2 ") + text,
                                                   "TimingBar " + std::to_string(bar)}));
    EXPECT_NE(State().Model.Points[1].x, before);  // the model turned
  }
  EXPECT_EQ(State().LastTickStamp, 3060u);
}

TEST_F(AppTest, TickWithoutRotationDrawsNothingButKeepsTheReadout) {
  Start();
  app->Command(201);
  const float x = State().Model.Points[1].x;
  shell.stamps = {5000, 5000, 5000, 5000};
  app->Tick();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Status 2 0.00%", "TimingBar 0"}));
  EXPECT_EQ(State().Model.Points[1].x, x);
}

TEST_F(AppTest, CounterSteppingBackReadsAsNoTime) {
  Start();
  State().LastTickStamp = 900;
  shell.stamps = {800, 700, 600, 650};
  app->Tick();
  EXPECT_EQ(shell.status[2], "0.00%");
  EXPECT_EQ(State().LastTickStamp, 650u);
}

TEST_F(AppTest, StepDoesNotTouchTheReadout) {
  Start();
  app->Command(201);
  shell.stamps = {10, 10, 20, 20};
  app->Tick();
  const std::string readout = shell.status[2];
  app->Command(219);
  EXPECT_EQ(shell.status[2], readout);
  EXPECT_EQ(State().LastTickStamp, 20u);
}

}  // namespace
}  // namespace veltra::testing
