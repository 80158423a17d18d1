// Every command from the keyboard: each key sequence of the command table, pressed on the
// window, sends its command and no other; the menu bar shows it beside the item; and every
// toolbar command is an item of a menu of the menu bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <set>
#include <vector>

#include "app/commands/command_table.h"
#include "app/core/program_state.h"
#include "qt/main_window.h"
#include "qt/qt_shell.h"
#include "qt_test_application.h"

namespace veltra {
namespace {

// The actions of a menu and of its submenus.
void CollectActions(const QMenu& menu, std::set<const QAction*>& into) {
  for (QAction* item : menu.actions()) {
    into.insert(item);
    if (item->menu()) CollectActions(*item->menu(), into);
  }
}

class ShortcutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    ASSERT_TRUE(folder_.isValid());
    QFile settings(folder_.filePath("veltra.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[All]\r\nPowerOn=0\r\n");
    settings.close();
    window_ = std::make_unique<MainWindow>(ProgramPaths{folder_.filePath("veltra.ini").toStdString(),
                                                        folder_.filePath("equations.txt").toStdString()});
    window_->Start();
    window_->Shell().AnimationTimer().stop();
    window_->activateWindow();
    QApplication::setActiveWindow(window_.get());
    QObject::connect(window_.get(), &MainWindow::commandSent, [this](int id) { sent_.push_back(id); });
    // Help, the file dialogs and the message of a refused delete are closed as they open.
    QObject::connect(&closer_, &QTimer::timeout, [] {
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) dialog->reject();
    });
    closer_.start(20);
  }
  void TearDown() override {
    closer_.stop();
    if (window_ && window_->isVisible()) window_->close();
  }

  // The keys pressed with the focus on no box, where plain keys would be typed.
  std::vector<int> Press(const QKeySequence& keys) {
    sent_.clear();
    // A dialog closed a moment ago leaves no window active.
    QApplication::setActiveWindow(window_.get());
    window_->ClientArea()->setFocus();
    QTest::keySequence(window_.get(), keys);
    QApplication::processEvents();
    return sent_;
  }

  QTemporaryDir folder_;
  std::unique_ptr<MainWindow> window_;
  std::vector<int> sent_;
  QTimer closer_;
};

TEST_F(ShortcutTest, EachKeySequenceSendsItsCommand) {
  std::set<QKeySequence> seen;
  int pressed = 0;
  for (const CommandRow& row : CommandTable()) {
    if (!row.shortcut) continue;
    const QKeySequence keys(QString::fromLatin1(row.shortcut));
    const std::string name = row.label ? row.label : row.shortcut;
    ASSERT_FALSE(keys.isEmpty()) << name;
    EXPECT_TRUE(seen.insert(keys).second) << name << ": " << row.shortcut << " is taken";
    ASSERT_NE(window_->CommandAction(Number(row.id)), nullptr) << name;
    EXPECT_EQ(window_->CommandAction(Number(row.id))->shortcut(), keys) << name;
    if (row.id == CommandId::Exit) continue;  // last, below
    EXPECT_EQ(Press(keys), std::vector<int>{Number(row.id)}) << name << " (" << row.shortcut << ")";
    ++pressed;
  }
  EXPECT_GT(pressed, 40);
  EXPECT_EQ(Press(QKeySequence(QStringLiteral("Ctrl+Q"))), std::vector<int>{Number(CommandId::Exit)});
  EXPECT_FALSE(window_->isVisible());
}

// Every toolbar button is also an item of the menu bar, with the very action of the button
// (Open File is File > Open..., the same command under the File menu's own identifier).
TEST_F(ShortcutTest, EveryToolbarCommandIsInTheMenuBar) {
  std::set<const QAction*> inMenus;
  for (QAction* top : window_->menuBar()->actions())
    if (top->menu()) CollectActions(*top->menu(), inMenus);
  for (const CommandRow& row : CommandTable()) {
    const bool onToolbar = row.place == CommandPlace::MainToolbar || row.place == CommandPlace::OptionToolbar;
    if (!onToolbar || row.id == CommandId::SelectFile) continue;
    EXPECT_NE(row.menuBar, MenuBarMenu::None) << row.label;
    EXPECT_TRUE(inMenus.count(window_->CommandAction(Number(row.id)))) << row.label;
    EXPECT_NE(row.shortcut, nullptr) << row.label;
  }
  QStringList titles;
  for (QAction* top : window_->menuBar()->actions()) titles << top->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Model", "&Equation", "&View", "&Options", "&Laboratory", "&Help"}));
}

// Pixels of a widget in the style's highlight colour, as the screen shows them.
int HighlightPixels(QWidget& widget) {
  const QImage picture = widget.grab().toImage();
  const QRgb highlight = widget.palette().color(QPalette::Highlight).rgb();
  int count = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) count += picture.pixel(x, y) == highlight;
  return count;
}

// Tab goes through the equation boxes in their order and then to the information panel, which
// shows that it has the focus; there the arrows scroll the panel instead of panning the model.
TEST_F(ShortcutTest, TabMovesAVisibleFocusThroughTheBoxesAndThePanel) {
  Press(QKeySequence(QStringLiteral("E")));  // the equation surface, with its boxes
  window_->show();
  QApplication::processEvents();
  auto* first = window_->findChild<QWidget*>(QStringLiteral("edit520"));
  auto* panel = window_->findChild<QWidget*>(QStringLiteral("infoPanel"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(panel, nullptr);
  const int unfocused = HighlightPixels(*panel);
  first->setFocus();
  QStringList order;
  order << QApplication::focusWidget()->objectName();
  for (int i = 0; i < 8; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order << QApplication::focusWidget()->objectName();
  }
  // As the boxes stand: the expression, the description, then XMax, XMin, XStep, YMax, ...
  EXPECT_EQ(order, (QStringList{"edit520", "edit527", "edit521", "edit522", "edit523", "edit524",
                                "edit525", "edit526", "infoPanel"}));
  ASSERT_TRUE(panel->hasFocus());
  EXPECT_GT(HighlightPixels(*panel), unfocused + 100);
  sent_.clear();
  QTest::keyClick(panel, Qt::Key_Down);
  QTest::keyClick(panel, Qt::Key_Left);
  EXPECT_TRUE(sent_.empty());
}

}  // namespace
}  // namespace veltra

namespace veltra {
namespace {

// The speed, angle and point size menus mark the value in use as they open, whichever way it
// was set; a value none of the items holds marks none.
TEST_F(ShortcutTest, ValueMenusMarkTheCurrentValue) {
  const struct {
    const char* menu;  // the object name of the drop-down button's menu
    int choose;        // the item chosen first
    int cycle;         // the button that steps the value
    int afterCycle;    // the item marked after one step
  } cases[] = {
      {"menu211", 403, 211, 404},  // Speed 10, then 20
      {"menu212", 425, 212, 426},  // Angle 0.10, then 0.20
      {"menu213", 447, 213, 440},  // Pt Size 50, then back to 1
  };
  for (const auto& c : cases) {
    auto* menu = window_->findChild<QMenu*>(QString::fromLatin1(c.menu));
    ASSERT_NE(menu, nullptr) << c.menu;
    const auto marked = [&] {
      std::vector<int> ids;
      for (int id = 400; id <= 447; ++id)
        if (QAction* item = window_->CommandAction(id); item && menu->actions().contains(item) && item->isChecked())
          ids.push_back(id);
      return ids;
    };
    window_->CommandAction(c.choose)->trigger();
    emit menu->aboutToShow();
    EXPECT_EQ(marked(), std::vector<int>{c.choose}) << c.menu;
    window_->CommandAction(c.cycle)->trigger();
    emit menu->aboutToShow();
    EXPECT_EQ(marked(), std::vector<int>{c.afterCycle}) << c.menu;
  }
  window_->App().State().View.Speed = 33;  // from a hand-edited veltra.ini
  auto* speeds = window_->findChild<QMenu*>(QStringLiteral("menu211"));
  emit speeds->aboutToShow();
  for (QAction* item : speeds->actions()) EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
}

}  // namespace
}  // namespace veltra
