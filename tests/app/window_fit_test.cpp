// A stored place and size fitted to the screen before they are applied, and what start-up and
// exit then make of a settings file from a larger screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "app/window/window_fit.h"
#include "app_fixture.h"
#include "expected_calls.h"

namespace veltra::testing {
namespace {

struct FitCase {
  const char* name;
  ShellRect wanted, available, fitted;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

constexpr ShellRect kScreen{0, 0, 1920, 1050};
constexpr ShellRect kRightScreen{1920, 0, 1280, 1024};

const FitCase kFits[] = {
    {"FitsAndStays", {100, 100, 850, 700}, kScreen, {100, 100, 850, 700}},
    {"OffTheLeftMovesIn", {-3000, 20, 640, 480}, kScreen, {0, 20, 640, 480}},
    {"OffTheRightMovesIn", {3000, 20, 640, 480}, kScreen, {1280, 20, 640, 480}},
    {"PastTheBottomMovesUp", {100, 900, 850, 700}, kScreen, {100, 350, 850, 700}},
    {"AboveTheTopMovesDown", {100, -50, 850, 700}, kScreen, {100, 0, 850, 700}},
    {"HugeTakesTheWholeArea", {100, 100, 30000, 30000}, kScreen, {0, 0, 1920, 1050}},
    {"WiderOnlyKeepsItsHeight", {500, 100, 5000, 700}, kScreen, {0, 100, 1920, 700}},
    {"NoSizeBecomesOnePixel", {100, 100, 0, -5}, kScreen, {100, 100, 1, 1}},
    {"ExtremeNumbers", {INT_MAX, INT_MIN, INT_MAX, INT_MAX}, kScreen, {0, 0, 1920, 1050}},
    {"OnTheSecondScreenStays", {2000, 100, 850, 700}, kRightScreen, {2000, 100, 850, 700}},
    {"MovedOntoTheSecondScreen", {1800, 100, 850, 700}, kRightScreen, {1920, 100, 850, 700}},
    {"NoScreenKnownLeavesItAsStored", {-3000, 20, 30000, 480}, {0, 0, 0, 0}, {-3000, 20, 30000, 480}},
};

class FitToScreenTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitToScreenTable, KeepsTheWindowOnTheScreen) {
  const FitCase& c = GetParam();
  const ShellRect r = FitToScreen(c.wanted, c.available);
  EXPECT_EQ(r.x, c.fitted.x);
  EXPECT_EQ(r.y, c.fitted.y);
  EXPECT_EQ(r.width, c.fitted.width);
  EXPECT_EQ(r.height, c.fitted.height);
}
INSTANTIATE_TEST_SUITE_P(Places, FitToScreenTable, ::testing::ValuesIn(kFits),
                         [](const auto& row) { return std::string(row.param.name); });

bool Logged(const Calls& log, const std::string& call) {
  return std::find(log.begin(), log.end(), call) != log.end();
}

// A settings file written on a larger screen, or by hand: the window opens on the screen the
// fake reports (1920 x 1050 available), and exit writes back the place it really had.
TEST_F(AppTest, StoredPlaceFromALargerScreenOpensOnThisOne) {
  folder.Write("veltra.ini", "[All]\r\nLeft=-40000\r\nTop=20\r\nWidth=30000\r\nHeight=30000\r\n");
  app->StartUp();
  const Calls log = TakeLog();
  EXPECT_TRUE(Logged(log, "MoveWindow 0 0"));
  EXPECT_TRUE(Logged(log, "ResizeWindow 1920 1050"));
  app->Destroy();
  const std::string saved = ReadFile(folder.File("veltra.ini"));
  EXPECT_NE(saved.find("Width= 1920\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Height= 1050\r\n"), std::string::npos) << saved;
}

TEST_F(AppTest, StoredPlaceIsFittedToTheScreenThatShowsIt) {
  shell.screen = kRightScreen;
  folder.Write("veltra.ini", "[All]\r\nLeft=3000\r\nTop=-7\r\nWidth=850\r\nHeight=700\r\n");
  app->StartUp();
  const Calls log = TakeLog();
  EXPECT_TRUE(Logged(log, "MoveWindow 2350 0"));
  EXPECT_TRUE(Logged(log, "ResizeWindow 850 700"));
}

}  // namespace
}  // namespace veltra::testing
