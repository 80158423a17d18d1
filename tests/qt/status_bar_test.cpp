// The status bar lays its three parts out by one rule at every width: nothing is drawn over
// anything else, and a text that does not fit loses its middle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "qt/main_window.h"
#include "qt/qt_shell.h"
#include "qt/status_parts.h"
#include "qt/text_bytes.h"
#include "qt_test_application.h"
#include "status_bar_check.h"

namespace veltra {
namespace {

TEST(StatusBar, EveryFillAtEveryWidthIsTidy) {
  TestApplication();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  MainWindow window(ProgramPaths{folder.filePath("veltra.ini").toStdString(),
                                 folder.filePath("equations.txt").toStdString()});
  window.Start();
  window.Shell().AnimationTimer().stop();  // the ticks would rewrite the third part
  test::ForEveryStatusBarFill(
      window, [&](int part, const QString& text) { window.Shell().SetStatusText(part, ToBytes(text)); },
      [&](const QStringList& texts, const std::string& what) { test::ExpectTidyStatusBar(window, texts, what); });
  window.close();
}

// The rule itself: parts that fit get what they want in order; a narrow bar shares what there
// is, the short read-out first, and never hands out more than there is.
TEST(StatusBar, PlacesFollowOneAnotherWithinTheWidth) {
  const struct {
    int width;
    StatusWants wants;
    int first, second;
  } cases[] = {
      {850, {{150, 150, 60}, false, 0, 0}, 150, 150},
      {850, {{400, 600, 60}, false, 0, 0}, 389, 389},
      {850, {{150, 700, 60}, false, 0, 0}, 150, 628},
      {300, {{150, 150, 60}, false, 0, 0}, 114, 114},
      {300, {{150, 150, 60}, true, 220, 70}, 114, 114},
      {40, {{150, 150, 60}, true, 220, 70}, 0, 0},
  };
  for (const auto& c : cases) {
    const StatusPlaces places = PlaceStatusParts(c.width, c.wants);
    EXPECT_EQ(places.parts[0].width, c.first) << c.width;
    EXPECT_EQ(places.parts[1].width, c.second) << c.width;
    EXPECT_EQ(places.parts[0].left, 0);
    EXPECT_LE(places.parts[0].left + places.parts[0].width, places.parts[1].left);
    EXPECT_LE(places.parts[1].left + places.parts[1].width, places.parts[2].left);
    EXPECT_EQ(places.parts[2].left + places.parts[2].width, c.width);
    EXPECT_GE(places.parts[2].width, std::min(c.wants.parts[2], c.width));
    if (c.wants.building) {
      EXPECT_LE(places.bar.left + places.bar.width, places.cancel.left);
      EXPECT_EQ(places.cancel.left + places.cancel.width, places.parts[1].left + places.parts[1].width);
      EXPECT_GE(places.bar.width, 0);
    }
  }
}

}  // namespace
}  // namespace veltra
