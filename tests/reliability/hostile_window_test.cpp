// A settings file whose window is far larger than any screen: start-up fits the window to the
// screen, so the picture it draws into costs no more than one screen of pixels.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "allocation_meter.h"
#include "app/app_fixture.h"
#include "app/application/application.h"
#include "hostile_files.h"
#include "window_like_shell.h"

namespace veltra {
namespace {

// The settings text goes byte for byte into veltra.ini; the name labels failures and, through
// CaseName, the generated test.
struct WindowCase {
  const char* name;
  const char* settings;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

// Each row is too large in its own way. At 4 bytes a pixel, 30000 x 30000 would take 3.6 GB, and
// 1000000 x 200 still 800 MB although its height is modest. 1E300 fits no integer type, so
// converting it must not slip past the fitting.
const WindowCase kHugeWindows[] = {
    {"30000 x 30000", "[All]\r\nWidth=30000\r\nHeight=30000\r\n"},
    {"the largest integers", "[All]\r\nLeft=-2147483648\r\nTop=2147483647\r\nWidth=2147483647\r\n"
                             "Height=2147483647\r\n"},
    {"beyond every integer", "[All]\r\nWidth=1E300\r\nHeight=1E300\r\n"},
    {"wide and flat", "[All]\r\nWidth=1000000\r\nHeight=200\r\n"},
};

class HugeWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(HugeWindow, StartsWithinOneScreenOfPixels) {
  testing::TempFolder folder;
  folder.Write("veltra.ini", GetParam().settings);
  test::WindowLikeShell shell;
  Application app(shell, {folder.File("veltra.ini"), folder.File("equations.txt")});
  // Resize is metered together with StartUp, so a picture made anew for the new size counts
  // towards the peak too.
  const std::size_t peak = test::PeakDuring([&] {
    app.StartUp();
    app.Resize();
  });
  const ShellRect& screen = shell.screen;
  // The screen need not begin at 0, so both pairs of edges are compared, not just the sizes.
  EXPECT_GE(shell.place.x, screen.x);
  EXPECT_GE(shell.place.y, screen.y);
  EXPECT_LE(shell.place.x + shell.place.width, screen.x + screen.width);
  EXPECT_LE(shell.place.y + shell.place.height, screen.y + screen.height);
  EXPECT_LE(shell.picture.width(), shell.desktop.width);
  EXPECT_LE(shell.picture.height(), shell.desktop.height);
  // Without a shown picture the upper bounds above would hold for a start-up that drew nothing.
  EXPECT_GT(shell.picture.showCount(), 0u);
  // Widened before multiplying, so the product is not formed in a narrower type.
  const std::size_t screenOfPixels =
      static_cast<std::size_t>(shell.desktop.width) * static_cast<std::size_t>(shell.desktop.height) * 4;
  EXPECT_LE(peak, screenOfPixels + test::kFixedAllowance);
}

INSTANTIATE_TEST_SUITE_P(Table, HugeWindow, ::testing::ValuesIn(kHugeWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& p) {
                           return test::CaseName(p.param.name);
                         });

}  // namespace
}  // namespace veltra
