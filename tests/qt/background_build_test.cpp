// A real build away from the window's thread: a fine grid with a long expression takes seconds;
// after half a second the status bar shows a moving bar and a Cancel button, the toolbars are
// greyed, and Escape, the button or closing the window stop it, the cube staying.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QDragEnterEvent>
#include <QUrl>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <memory>
#include <string>

#include "app/application/application.h"
#include "app/core/program_state.h"
#include "qt/info_panel.h"
#include "qt/main_window.h"
#include "qt/qt_shell.h"
#include "qt/text_bytes.h"
#include "qt_test_application.h"
#include "status_bar_check.h"

namespace veltra {
namespace {

// About 200 characters, evaluated at each of 1,201 x 1,201 points: many seconds of work.
const char* const kLongExpression =
    "sin(x)*cos(y)+sin(y)*cos(x)+sqr(abs(x*y))+sin(x+y)*cos(x-y)+exp(-abs(x))*sin(y)"
    "+cos(x*0.5)*sin(y*0.5)+abs(sin(x*y))+cos(sqr(abs(x)))+sin(sqr(abs(y)))+x*y/100+sin(x)";

class BackgroundBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    ASSERT_TRUE(folder_.isValid());
    QFile equations(folder_.filePath("equations.txt"));
    ASSERT_TRUE(equations.open(QIODevice::WriteOnly));
    equations.write(QByteArray(kLongExpression) + "\r\nslow\r\n 30 -30  .05\r\n 30 -30  .05\r\n----\r\n");
    equations.close();
    QFile settings(folder_.filePath("veltra.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[All]\r\nPowerOn=0\r\n");
    settings.close();
    window_ = std::make_unique<MainWindow>(ProgramPaths{folder_.filePath("veltra.ini").toStdString(),
                                                        folder_.filePath("equations.txt").toStdString()});
    window_->Start();
    window_->activateWindow();
    QApplication::setActiveWindow(window_.get());
  }
  void TearDown() override {
    if (window_ && window_->isVisible()) window_->close();
  }

  QProgressBar* Bar() const { return window_->findChild<QProgressBar*>(QStringLiteral("buildProgress")); }
  QPushButton* Cancel() const { return window_->findChild<QPushButton*>(QStringLiteral("buildCancel")); }
  QString FirstStatusPart() const {
    return window_->statusBar()->findChild<QLabel*>(QStringLiteral("statusPart1"))->text();
  }
  bool ToolbarsEnabled() const {
    for (QToolBar* bar : window_->findChildren<QToolBar*>())
      if (!bar->isEnabled()) return false;
    return window_->menuBar()->isEnabled();
  }

  // Runs `stop` once the bar shows and has moved past `share` of the way, from inside the
  // build's own event loop; gives up after 60 s, stopping the build itself, so a build that
  // never shows its bar fails the test instead of hanging it.
  void WhenTheBarMoves(double share, std::function<void()> stop) {
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [this, share, stop, poll](int triesLeft) {
      QProgressBar* bar = Bar();
      if (bar && bar->isVisible() && bar->value() > share * bar->maximum()) {
        sawBar_ = bar->value();
        sawGreyed_ = !ToolbarsEnabled();
        sawBusy_ = window_->App().Busy();
        stop();
        *poll = nullptr;
        return;
      }
      if (triesLeft == 0) {
        window_->App().StopBuild();
        *poll = nullptr;
        return;
      }
      QTimer::singleShot(20, [poll, triesLeft] {
        if (*poll) (*poll)(triesLeft - 1);
      });
    };
    QTimer::singleShot(0, [poll] { (*poll)(3000); });
  }

  void ExpectTheCubeStayed() {
    EXPECT_GT(sawBar_, 0);
    EXPECT_TRUE(sawGreyed_);
    EXPECT_TRUE(sawBusy_);
    EXPECT_FALSE(window_->App().Busy());
    EXPECT_EQ(window_->App().State().View.ModelType, 1);
    EXPECT_EQ(window_->App().State().Model.PointCount(), 8);
    EXPECT_EQ(FirstStatusPart(), QStringLiteral("Surface cancelled"));
    EXPECT_FALSE(Bar()->isVisible());
    EXPECT_TRUE(ToolbarsEnabled());
  }

  QTemporaryDir folder_;
  std::unique_ptr<MainWindow> window_;
  int sawBar_ = 0;
  bool sawGreyed_ = false;
  bool sawBusy_ = false;
};

TEST_F(BackgroundBuildTest, EscapeStopsALongBuildAndTheCubeStays) {
  WhenTheBarMoves(0.01, [this] { QTest::keyClick(window_.get(), Qt::Key_Escape); });
  window_->CommandAction(302)->trigger();  // returns once the build has ended
  ExpectTheCubeStayed();
}

// While a build runs its bar and Cancel button take the second part's place: at every width,
// with every fill of the other parts, nothing overlaps and every text is whole or elided.
TEST_F(BackgroundBuildTest, TheBuildsBarFitsTheStatusBarAtEveryWidth) {
  int checked = 0;
  WhenTheBarMoves(0, [&] {
    test::ForEveryStatusBarFill(
        *window_, [&](int part, const QString& text) { window_->Shell().SetStatusText(part, ToBytes(text)); },
        [&](const QStringList& texts, const std::string& what) {
          EXPECT_TRUE(Bar()->isVisible() && Cancel()->isVisible()) << what;
          EXPECT_GT(Cancel()->width(), 0) << what;
          test::ExpectTidyStatusBar(*window_, texts, what);
          ++checked;
        });
    Cancel()->click();
  });
  window_->CommandAction(302)->trigger();
  EXPECT_EQ(checked, 4 * 3 * 3 * 2);
}

// While the build runs the panel says what is built and its grid, also after the window is resized
// meanwhile (which lays the window out and draws the model still shown); after Cancel it
// describes the cube again.
TEST_F(BackgroundBuildTest, ThePanelSaysWhatIsBuilt) {
  std::string during;
  std::string afterResize;
  WhenTheBarMoves(0, [&] {
    during = std::string(window_->findChild<InfoPanel*>()->Lines().Line(0));
    window_->resize(window_->width() + 40, window_->height() + 30);
    QApplication::processEvents();
    afterResize = std::string(window_->findChild<InfoPanel*>()->Lines().Line(0));
    Cancel()->click();
  });
  window_->CommandAction(302)->trigger();
  EXPECT_EQ(during, "Building the surface 1,201 \xC3\x97 1,201 points");
  EXPECT_EQ(afterResize, during);
  EXPECT_EQ(std::string(window_->findChild<InfoPanel*>()->Lines().Line(0)), "Model: Cube");
}

// The status bar's first part says what became of the file asked for last until the next build
// starts (here Display, from the sphere to the slow surface); beside that one's bar it is
// empty, and then says what became of it.
TEST_F(BackgroundBuildTest, TheFirstPartForgetsTheOutcomeBeforeWhileTheNextBuildRuns) {
  window_->CommandAction(301)->trigger();
  window_->App().OpenDroppedFile(folder_.filePath(QStringLiteral("gone.stl")).toStdString());
  ASSERT_TRUE(FirstStatusPart().startsWith(QStringLiteral("Cannot open gone.stl"))) << FirstStatusPart().toStdString();
  QString during = QStringLiteral("not looked at");
  WhenTheBarMoves(0, [&] {
    during = FirstStatusPart();
    Cancel()->click();
  });
  window_->CommandAction(210)->trigger();
  EXPECT_EQ(during.toStdString(), "");
  EXPECT_EQ(FirstStatusPart(), QStringLiteral("Surface cancelled"));
}

// A file dragged over the window while a build runs is refused at once (the drag shows it),
// not accepted and then dropped without a word.
TEST_F(BackgroundBuildTest, AFileCannotBeDroppedWhileABuildRuns) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(folder_.filePath("part.stl"))});
  bool entered = true;
  WhenTheBarMoves(0, [&] {
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    entered = enter.isAccepted();
    Cancel()->click();
  });
  window_->CommandAction(302)->trigger();
  EXPECT_TRUE(sawBusy_);
  EXPECT_FALSE(entered);
  QDragEnterEvent after(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window_.get(), &after);
  EXPECT_TRUE(after.isAccepted());
}

TEST_F(BackgroundBuildTest, TheCancelButtonStopsItToo) {
  WhenTheBarMoves(0, [this] { Cancel()->click(); });
  window_->CommandAction(302)->trigger();
  ExpectTheCubeStayed();
  // The window works on as before: the next command draws at once.
  window_->CommandAction(301)->trigger();
  EXPECT_EQ(window_->App().State().Model.PointCount(), 402);
}

// Closing the window stops the build; the window closes once the command has ended, and the
// settings it writes name the model shown, not the one given up.
TEST_F(BackgroundBuildTest, ClosingTheWindowStopsTheBuildAndThenCloses) {
  WhenTheBarMoves(0, [this] { window_->close(); });
  window_->CommandAction(302)->trigger();
  EXPECT_TRUE(sawBusy_);
  for (int i = 0; i < 100 && window_->isVisible(); ++i) QTest::qWait(20);
  EXPECT_FALSE(window_->isVisible());
  QFile settings(folder_.filePath("veltra.ini"));
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
  EXPECT_TRUE(settings.readAll().contains("\r\nModelType= 1\r\n"));
}

}  // namespace
}  // namespace veltra
