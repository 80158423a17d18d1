// The report the window writes for scripts driving it from outside (VELTRA_STATE_FILE): what
// it says must be what the window shows, or the soak's settled state is not the one it claims.
#include "qt/state_report.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/command_id.h"
#include "qt/main_window.h"
#include "qt_test_application.h"
#include "when_dialog_opens.h"

namespace veltra {
namespace {

struct ReportedButton {
  int x = 0, y = 0;
  bool shown = false;
  std::string kind;
  bool pressed = false;
  std::string label;
};

class StateReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    ASSERT_TRUE(folder_.isValid());
    qputenv("VELTRA_STATE_FILE", Path().toUtf8());
  }
  void TearDown() override {
    qunsetenv("VELTRA_STATE_FILE");
    if (window_ && window_->isVisible()) window_->close();
  }

  QString Path() const { return folder_.filePath("state"); }

  void Start(const char* settings) {
    QFile file(folder_.filePath("veltra.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(settings);
    file.close();
    window_ = std::make_unique<MainWindow>(ProgramPaths{folder_.filePath("veltra.ini").toStdString(),
                                                        folder_.filePath("equations.txt").toStdString()});
    window_->Start();
    StartStateReportIfAsked(*window_);
  }

  std::string Report() const {
    QFile file(Path());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
  }

  // The report once a line of it starts with `line` (within two seconds), else the last one.
  std::string ReportWith(const std::string& line) const {
    std::string text;
    for (int i = 0; i < 100; ++i) {
      text = Report();
      if (text.rfind(line, 0) == 0 || text.find("\n" + line) != std::string::npos) return text;
      QTest::qWait(20);
    }
    return text;
  }

  static std::vector<ReportedButton> Buttons(const std::string& text) {
    std::vector<ReportedButton> buttons;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string key;
      ReportedButton b;
      if (!(words >> key) || key != "button") continue;
      int shown = 0, pressed = 0;
      words >> b.x >> b.y >> shown >> b.kind >> pressed >> std::ws;
      std::getline(words, b.label);
      b.shown = shown != 0;
      b.pressed = pressed != 0;
      buttons.push_back(b);
    }
    return buttons;
  }

  QTemporaryDir folder_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(StateReportTest, NamesTheModelTheOptionsAndEveryButtonWhereItIs) {
  Start("[All]\r\nPowerOn=0\r\nDisplayType=2\r\nPointSize=5\r\nModelType=2\r\n");
  window_->resize(1400, 1000);
  const std::string text = ReportWith("size 1400 1000");
  EXPECT_NE(text.find("busy 0\ncomplete 1\nmodal - -\npopup 0\nmodel 2 \ndisplay 2\npointsize 5\n"), std::string::npos)
      << text;
  const std::vector<ReportedButton> buttons = Buttons(text);
  ASSERT_GE(buttons.size(), 30u) << text;
  for (const ReportedButton& b : buttons) {
    ASSERT_TRUE(b.shown) << b.label;
    // The place told is the button's own: a click there presses it.
    QWidget* there = window_->childAt(window_->mapFromGlobal(QPoint(b.x, b.y)));
    auto* button = qobject_cast<QToolButton*>(there);
    ASSERT_NE(button, nullptr) << b.label << " at " << b.x << "," << b.y;
    EXPECT_EQ(button->text().toStdString(), b.label);
    if (b.kind == "group") {
      EXPECT_EQ(b.pressed, b.label == "Lines") << b.label;
    } else if (b.kind == "check") {
      EXPECT_EQ(b.pressed, button->isChecked()) << b.label;
    }
  }
}

TEST_F(StateReportTest, FollowsASwitchAndANarrowWindow) {
  Start("[All]\r\nPowerOn=0\r\nBackFace=0\r\n");
  window_->resize(1400, 1000);
  ReportWith("size 1400 1000");
  window_->CommandAction(Number(CommandId::BackfaceCull))->trigger();
  window_->resize(600, 500);
  const std::vector<ReportedButton> buttons = Buttons(ReportWith("size 600 500"));
  int hidden = 0;
  for (const ReportedButton& b : buttons) {
    if (b.label == "Backface Cull") {
      EXPECT_TRUE(b.pressed);
    }
    hidden += !b.shown;
  }
  // The toolbars have no room for every button at this width: those are in their extension
  // menus, and no place to click is told for them.
  EXPECT_GT(hidden, 0);
}

TEST_F(StateReportTest, TellsTheDialogOnTopAndTheBoxesBesideTheWindow) {
  Start("[All]\r\nPowerOn=0\r\n");
  std::string during, expected;
  WhenDialogOpens<QFileDialog>([&](QFileDialog* dialog) {
    expected = "modal " + std::to_string(dialog->winId()) + " Open\n";
    during = ReportWith(expected);
    dialog->reject();
  });
  window_->CommandAction(Number(CommandId::SelectFile))->trigger();
  ASSERT_FALSE(expected.empty()) << "no open dialog";
  EXPECT_NE(during.find(expected), std::string::npos) << during;
  EXPECT_NE(ReportWith("modal - -").find("modal - -\n"), std::string::npos);

  // The help is a box without an owner, the window working beside it.
  std::string beside;
  expected.clear();
  WhenDialogOpens<QMessageBox>([&](QMessageBox* box) {
    expected = "window " + std::to_string(box->winId()) + " " + box->windowTitle().toStdString() + "\n";
    beside = ReportWith(expected);
    box->accept();
  });
  window_->CommandAction(Number(CommandId::Help))->trigger();
  ASSERT_FALSE(expected.empty()) << "no help box";
  EXPECT_NE(beside.find(expected), std::string::npos) << beside;
  EXPECT_NE(beside.find("modal - -\n"), std::string::npos) << beside;
}

}  // namespace
}  // namespace veltra
