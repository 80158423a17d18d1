// The real main window on Qt's offscreen platform, driven through its own actions.
#include "qt/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/core/info_panel.h"
#include "qt/graphic_area.h"
#include "qt/info_panel.h"
#include "qt/qt_shell.h"
#include "qt_test_application.h"
#include "sources/model_files.h"
#include "support/window_table.h"
#include "when_dialog_opens.h"

namespace veltra {
namespace {

// Colours are packed with red in the low byte, green above it and blue on top. So 65535 is
// 0x00FFFF, red and green full, which is yellow, and a blue picked in the colour dialog reads back
// as 0xFF0000.
constexpr std::int32_t kDarkRed = 128;     // the default triangle colour
constexpr std::int32_t kYellow = 65535;    // the default line colour
constexpr std::int32_t kPointRed = 255;    // the default point colour

// Gives each test a temporary folder of its own for the settings and equation files, and a slot
// for one window. A test puts its files in the folder, calls Start, presses commands and then
// reads the program state or counts pixels in the drawn picture. The helpers below Start use
// window_ without a check, so the window must exist before they are called.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    ASSERT_TRUE(folder_.isValid());
  }
  void TearDown() override {
    // Closing writes the settings file, so it is done here, while folder_ still exists. The null
    // test covers a test that failed before its window was built or that reset it itself.
    if (window_ && window_->isVisible()) window_->close();
  }

  std::string SettingsPath() const { return folder_.filePath("veltra.ini").toStdString(); }

  // Starts the window, with the given settings file when there is one.
  void Start(const std::string& settings = {}) {
    // With empty settings no file is made, and the window opens with its own defaults.
    if (!settings.empty()) {
      // The QFile lives just for this block. Its destructor flushes and closes the file before
      // MainWindow is given the path.
      QFile file(QString::fromStdString(SettingsPath()));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(settings.c_str());
    }
    // Building and starting are separate steps: a window that is built but not started has its
    // buttons and menus and sends commands without running them.
    window_ = std::make_unique<MainWindow>(
        ProgramPaths{SettingsPath(), folder_.filePath("equations.txt").toStdString()});
    window_->Start();
  }

  // Triggers the action itself, with no mouse event or button involved. A command that waits in a
  // dialog does not return from here until that dialog closes, so a test sets up its dialog
  // callback before it presses. ASSERT_NE returns from this helper, not from the test that called
  // it.
  void Press(int id) {
    QAction* action = window_->CommandAction(id);
    ASSERT_NE(action, nullptr) << id;
    action->trigger();
  }

  // An item of the menu that the arrow of a drop-down button opens.
  void PressMenuItem(int buttonId, const QString& text) {
    QToolButton* button = window_->CommandButton(buttonId);
    ASSERT_NE(button, nullptr) << buttonId;
    // Triggers the first item whose text matches exactly and returns at once, so FAIL is reached
    // when nothing matched.
    for (QAction* item : button->menu()->actions())
      if (item->text() == text) return item->trigger();
    FAIL() << "no item " << text.toStdString() << " under " << buttonId;
  }

  // The toolbar button that shows this label.
  QToolButton* ButtonLabelled(const QString& label) const {
    // The search goes through all descendants of the window; the parent test keeps just the
    // buttons that sit directly on a toolbar. Null is returned when no such button has the label.
    for (QToolButton* button : window_->findChildren<QToolButton*>())
      if (button->text() == label && qobject_cast<QToolBar*>(button->parentWidget())) return button;
    return nullptr;
  }

  void PressLabelled(const char* label) {
    QToolButton* button = ButtonLabelled(QString::fromLatin1(label));
    ASSERT_NE(button, nullptr) << label;
    button->click();
  }

  // The bounding box of the pixels of one colour in the graphic area.
  QRect Extent(std::int32_t colour) const {
    const RasterSurface& surface = Graphic().Surface().Picture();
    // A default QRect is null, and uniting it with another gives the other, so the first matching
    // pixel sets the box. Pixels at (3,4) and (5,4) give QRect(3, 4, 3, 1); with no match the box
    // stays null and its width is 0.
    QRect box;
    for (int y = 0; y < surface.height(); ++y)
      for (int x = 0; x < surface.width(); ++x)
        if (surface.pixel(x, y) == colour) box |= QRect(x, y, 1, 1);
    return box;
  }

  GraphicArea& Graphic() const { return *window_->findChild<GraphicArea*>(); }
  // Looked up afresh on each call, because the Data command takes the panel away and later brings
  // one back. It is null while the panel is gone, and a kept pointer would not survive that.
  InfoPanel* Panel() const { return window_->findChild<InfoPanel*>(); }

  int CountPixels(std::int32_t colour) const {
    const RasterSurface& surface = Graphic().Surface().Picture();
    int count = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (int y = 0; y < surface.height(); ++y)
      for (int x = 0; x < surface.width(); ++x) count += surface.pixel(x, y) == colour;
    return count;
  }

  std::string InfoLine(std::size_t line) const {
    return std::string(Panel()->Lines().Line(line));
  }

  // Declared before window_, so it is destroyed after it: the folder is not removed while a window
  // can still use the files in it.
  QTemporaryDir folder_;
  std::unique_ptr<MainWindow> window_;
};

// Automatic rotation off, so a picture stays as a command left it.
const std::string kStill = "[All]\r\nPowerOn=0\r\n";

TEST_F(MainWindowTest, OpensWithTheCubeLaidOutBelowTheToolbars) {
  Start();
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Veltra - 3D Graphics Laboratory v1.0"));
  EXPECT_EQ(window_->frameGeometry(), QRect(100, 100, 850, 700));
  const QSize client = window_->ClientArea()->size();
  // The picture starts at 195, which is the panel's left edge 10 plus its width 175 plus a gap of
  // 10. Taking 205 off the width leaves another 10 at the right edge.
  EXPECT_EQ(Graphic().geometry(), QRect(195, 0, client.width() - 205, client.height() - 10));
  EXPECT_EQ(Graphic().Surface().Picture().width(), client.width() - 205);
  EXPECT_GT(CountPixels(kDarkRed), 1000);
  EXPECT_GT(CountPixels(kYellow), 100);
  // Colour 0 is the black background.
  EXPECT_GT(CountPixels(0), 1000);

  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Panel()->geometry(), QRect(10, 20, 175, client.height() - 30));
  EXPECT_EQ(InfoLine(0), "Model: Cube");
  const auto* bar = window_->findChild<QProgressBar*>(QStringLiteral("timingBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->geometry(), QRect(10, 0, 170, 15));

  // The stored switches press their buttons.
  for (int on : {201, 202, 203, 204, 207, 208, 209, 230})
    EXPECT_TRUE(window_->CommandAction(on)->isChecked()) << on;
  // 205 and 206 are off because 207, of the same three display modes, is the one in force.
  for (int off : {205, 206, 222, 215, 216, 227})
    EXPECT_FALSE(window_->CommandAction(off)->isChecked()) << off;
}

TEST_F(MainWindowTest, DisplayModeButtonsSwitchTheModeExclusively) {
  Start(kStill);
  struct Case {
    int id;
    std::int32_t displayType;
    const char* infoLine;
    bool darkRedFaces;
  };
  // The cases start with 205 because 207 is already pressed when the window opens, so each of the
  // first three is a real change. 206 comes twice to show that pressing the current mode again
  // leaves it checked rather than switching it off.
  for (const Case& c : {Case{205, 1, "Display Mode: Point", false},
                        Case{207, 3, "Display Mode: Surfaces", true},
                        Case{206, 2, "Display Mode: Line", false},
                        Case{206, 2, "Display Mode: Line", false}}) {
    Press(c.id);
    EXPECT_EQ(window_->App().State().View.DisplayType, c.displayType) << c.id;
    for (int id : {205, 206, 207})
      EXPECT_EQ(window_->CommandAction(id)->isChecked(), id == c.id) << c.id << " " << id;
    EXPECT_EQ(InfoLine(5), c.infoLine);
    // Faces are filled with the triangle colour in Surfaces mode; Point and Line leave no pixel of
    // it.
    EXPECT_EQ(CountPixels(kDarkRed) > 0, c.darkRedFaces) << c.id;
  }
  Press(205);
  EXPECT_GT(CountPixels(kPointRed), 0);
}

// What the window shows as buttons and menu items, each pressed: the command it sends. A window
// that is not started sends its commands but runs none, so no dialog opens.
std::vector<testing::Shown> PressEach(QWidget* bar, std::vector<int>& sent) {
  std::vector<testing::Shown> shown;
  // Remembers that a separator was passed. It is stored with the next item and then cleared, so
  // two separators in a row count as one gap and one at the end leaves no trace.
  bool gap = false;
  for (QAction* action : bar->actions()) {
    if (action->isSeparator()) {
      gap = true;
      continue;
    }
    // The list of sent ids keeps growing over all the places, so each press is judged by how much
    // it added.
    const std::size_t before = sent.size();
    auto* toolbar = qobject_cast<QToolBar*>(bar);
    // For a toolbar this is the button made for the action, which is clicked as a user would. A
    // menu has no such button, so its action is triggered directly.
    auto* button =
        toolbar ? qobject_cast<QToolButton*>(toolbar->widgetForAction(action)) : nullptr;
    if (button) button->click();
    else action->trigger();
    // A press that sent no command, or more than one, is recorded as -1, so it shows up as a
    // mismatch in the comparison.
    const int id = sent.size() == before + 1 ? sent.back() : -1;
    CommandKind kind = CommandKind::MenuItem;
    if (button) {
      // The order matters: an action in a group can be checkable too, so the group is tested
      // before the check, and the drop-down before both.
      kind = button->popupMode() == QToolButton::MenuButtonPopup ? CommandKind::DropDown
             : action->actionGroup()                             ? CommandKind::Group
             : action->isCheckable()                             ? CommandKind::Check
                                                                 : CommandKind::Button;
    }
    shown.push_back({id, (button ? button->text() : action->text()).toStdString(), kind, "", gap});
    gap = false;
  }
  return shown;
}

TEST_F(MainWindowTest, EveryButtonAndMenuItemSendsTheCommandOfItsLabel) {
  // Built here rather than through Start, which would also start the window and make the pressed
  // commands run.
  window_ = std::make_unique<MainWindow>(
      ProgramPaths{SettingsPath(), folder_.filePath("equations.txt").toStdString()});
  std::vector<int> sent;
  QObject::connect(window_.get(), &MainWindow::commandSent, [&](int id) { sent.push_back(id); });
  const std::pair<CommandPlace, QWidget*> places[] = {
      {CommandPlace::MainToolbar, window_->findChild<QToolBar*>(QStringLiteral("mainToolbar"))},
      {CommandPlace::OptionToolbar, window_->findChild<QToolBar*>(QStringLiteral("optionToolbar"))},
      {CommandPlace::FileMenu, window_->menuBar()->actions().value(0)->menu()},
      {CommandPlace::ModelMenu, ButtonLabelled(QStringLiteral("Display"))->menu()},
      {CommandPlace::SpeedMenu, ButtonLabelled(QStringLiteral("Speed"))->menu()},
      {CommandPlace::AngleMenu, ButtonLabelled(QStringLiteral("Angle"))->menu()},
      {CommandPlace::PointSizeMenu, ButtonLabelled(QStringLiteral("Pt Size"))->menu()},
      {CommandPlace::ColorMenu, ButtonLabelled(QStringLiteral("Color"))->menu()},
  };
  for (const auto& [place, widget] : places) {
    const testing::PlaceCase* expected = nullptr;
    for (const testing::PlaceCase& c : testing::kPlaces)
      if (c.place == place) expected = &c;
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(widget, nullptr) << expected->name;
    std::vector<testing::Shown> wanted = expected->shown;
    // Icons are taken out of the comparison, which covers the command id, the label, the kind and
    // the gap before the item.
    for (testing::Shown& item : wanted) item.icon.clear();
    EXPECT_EQ(PressEach(widget, sent), wanted) << expected->name;
  }
  // The speed commands were pressed as well, so a speed still at 0 shows that they were sent
  // without being carried out.
  EXPECT_EQ(window_->App().State().View.Speed, 0);  // nothing ran
}

TEST_F(MainWindowTest, InAndOutZoomAndTheHandsPanThePicture) {
  Start(kStill);
  const QRect fitted = Extent(kDarkRed);
  PressLabelled("In");
  const QRect zoomed = Extent(kDarkRed);
  // Integer arithmetic: a fitted width of 200 would need a zoomed width above 220.
  EXPECT_GT(zoomed.width(), fitted.width() * 11 / 10);
  // The first Out undoes the In, and the second goes below the fitted size. The pairs of Right and
  // Down further on work the same way.
  PressLabelled("Out");
  PressLabelled("Out");
  EXPECT_LT(Extent(kDarkRed).width(), fitted.width());
  PressLabelled("Reset");
  EXPECT_EQ(Extent(kDarkRed), fitted);
  PressLabelled("Left");
  EXPECT_LT(Extent(kDarkRed).left(), fitted.left());
  PressLabelled("Right");
  PressLabelled("Right");
  EXPECT_GT(Extent(kDarkRed).left(), fitted.left());
  // Back to the fitted picture, so that the vertical moves are measured from the same start. Rows
  // count downwards, so Up makes the top smaller.
  PressLabelled("Reset");
  PressLabelled("Up");
  EXPECT_LT(Extent(kDarkRed).top(), fitted.top());
  PressLabelled("Down");
  PressLabelled("Down");
  EXPECT_GT(Extent(kDarkRed).top(), fitted.top());
}

TEST_F(MainWindowTest, DataHidesAndRestoresTheLeftPanel) {
  Start(kStill);
  const QSize client = window_->ClientArea()->size();
  Press(230);
  EXPECT_EQ(window_->App().State().View.DataDisplay, 0);
  EXPECT_FALSE(window_->CommandAction(230)->isChecked());
  // The panel and the timing bar are no longer children of the window at all, not merely hidden,
  // so the lookups find nothing.
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(window_->findChild<QProgressBar*>(), nullptr);
  // With the panel gone the picture moves left from 195 to 10 and keeps a margin of 10 on both
  // sides, hence 20 off the width.
  EXPECT_EQ(Graphic().geometry(), QRect(10, 0, client.width() - 20, client.height() - 10));
  EXPECT_GT(CountPixels(kDarkRed), 0);

  Press(230);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_TRUE(Panel()->isVisible());
  EXPECT_EQ(InfoLine(0), "Model: Cube");
  EXPECT_EQ(Graphic().geometry().x(), 195);
}

TEST_F(MainWindowTest, DropDownBodySendsItsCommandAndItsMenuItemsTheirs) {
  Start(kStill);
  QToolButton* speed = window_->CommandButton(211);
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->popupMode(), QToolButton::MenuButtonPopup);
  EXPECT_EQ(speed->toolTip(), QStringLiteral("Cycle Through/Select Timer Period"));
  // Five pixels from the left is on the button's body, away from the arrow at its right end. The
  // later click, four pixels from the right edge, lands on the arrow.
  QTest::mouseClick(speed, Qt::LeftButton, {}, QPoint(5, speed->height() / 2));
  EXPECT_EQ(window_->App().State().View.Speed, 60);

  QMenu* menu = speed->menu();
  ASSERT_NE(menu, nullptr);
  PressMenuItem(211, QStringLiteral("500"));
  EXPECT_EQ(window_->App().State().View.Speed, 500);
  EXPECT_TRUE(window_->Shell().AnimationTimer().isActive());
  EXPECT_EQ(window_->Shell().AnimationTimer().interval(), 500);

  // The arrow opens the menu with its corner at the button's bottom-left corner.
  QPoint opened;
  WhenDialogOpens<QMenu>([&](QMenu* shown) {
    opened = shown->pos();
    shown->close();
  });
  QTest::mouseClick(speed, Qt::LeftButton, {}, QPoint(speed->width() - 4, speed->height() / 2));
  EXPECT_EQ(opened, speed->mapToGlobal(QPoint(0, speed->height())));
  // The arrow opens the menu without sending the button's own command, which would have moved the
  // speed on from 500.
  EXPECT_EQ(window_->App().State().View.Speed, 500);

  // The equation menu lists the equations; its item switches to the equation surface.
  QMenu* equations = window_->CommandButton(221)->menu();
  // The test folder holds no equations.txt, so the list has just the one equation the program
  // starts with.
  ASSERT_EQ(equations->actions().size(), 1);
  equations->actions().first()->trigger();
  EXPECT_EQ(window_->App().State().View.ModelType, 3);
  EXPECT_EQ(InfoLine(0), "Model: <equation>");
  EXPECT_EQ(InfoLine(1), equations->actions().first()->text().toStdString());
}

TEST_F(MainWindowTest, LongEquationFileListsTheFirst101AndCountsTheRest) {
  QFile file(folder_.filePath("equations.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Each equation takes five lines: its expression, a blank line, two lines of numbers and a line
  // of dashes. The expression is the index itself, which lets the checks below tell which equation
  // an item stands for.
  for (int i = 0; i < 150; ++i) file.write(QByteArray::number(i) + "\n\n 1 -1 1\n 1 -1 1\n----\n");
  file.close();
  Start(kStill);
  const QList<QAction*> items = window_->CommandButton(221)->menu()->actions();
  // The menu holds equations 0 to 100, which is 101 items, and one disabled line for the other 150
  // - 101 = 49.
  ASSERT_EQ(items.size(), 102);
  EXPECT_EQ(items[100]->text(), QStringLiteral("100"));
  EXPECT_EQ(items[101]->text(), QString::fromUtf8("\xE2\x80\xA6 49 more equations"));
  EXPECT_FALSE(items[101]->isEnabled());
  items[100]->trigger();
  EXPECT_EQ(window_->App().State().View.CurrentEquationIndex, 100);
  Press(221);  // "Equation" goes on past the menu
  EXPECT_EQ(window_->App().State().View.CurrentEquationIndex, 101);
  EXPECT_EQ(InfoLine(1), "101");
}

TEST_F(MainWindowTest, UpdateShowsTheNewExpressionInTheMenu) {
  Start(kStill);
  // Picking an equation comes before the lookup of the expression box and the Update command that
  // reads it.
  PressMenuItem(210, QStringLiteral("<Last Equation>"));
  auto* expression = window_->findChild<QLineEdit*>(QStringLiteral("edit520"));
  ASSERT_NE(expression, nullptr);
  expression->setText(QStringLiteral("x+y"));
  Press(232);
  const QList<QAction*> items = window_->CommandButton(221)->menu()->actions();
  // Still one item: Update replaced the expression of the current equation and added no new one.
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0]->text(), QStringLiteral("x+y"));
}

TEST_F(MainWindowTest, NewShowsSurfacesOnTheDisplayButtons) {
  Start(kStill);
  // Starts from each mode other than Surfaces, so that the change New makes to the state and to
  // the buttons can be seen.
  for (int mode : {205, 206}) {
    Press(mode);
    Press(231);
    EXPECT_EQ(window_->App().State().View.DisplayType, 3);
    for (int id : {205, 206, 207})
      EXPECT_EQ(window_->CommandAction(id)->isChecked(), id == 207) << mode << " " << id;
  }
}

// A stored size larger than the screen (here 1920 x 1080) opens a window that fits it, whose
// picture is no larger, and exit writes that size back.
TEST_F(MainWindowTest, HugeStoredSizeOpensAWindowThatFitsTheScreen) {
  Start("[All]\r\nLeft=-5000\r\nTop=90000\r\nWidth=30000\r\nHeight=30000\r\nPowerOn=0\r\n");
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // frameGeometry counts the title bar and borders too, so the whole window must lie on the
  // screen, although the stored position and size are all far outside it.
  EXPECT_TRUE(screen.contains(window_->frameGeometry())) << window_->frameGeometry().width();
  EXPECT_LE(Graphic().Surface().Picture().width(), screen.width());
  EXPECT_LE(Graphic().Surface().Picture().height(), screen.height());
  EXPECT_GT(CountPixels(kDarkRed), 1000);
  window_->close();
  QFile file(QString::fromStdString(SettingsPath()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(file.readAll());
  // The line break in front makes the match a whole key, not the tail of a longer one. Written
  // values have a space after the equals sign.
  EXPECT_TRUE(text.contains(QStringLiteral("\r\nWidth= %1\r\n").arg(window_->frameGeometry().width())))
      << text.toStdString();
  EXPECT_LE(window_->frameGeometry().height(), screen.height());
}

TEST_F(MainWindowTest, ExitAndTheCloseButtonBothWriteTheSettings) {
  for (bool byExit : {true, false}) {
    // Removes the file of the first pass, so the second pass starts from defaults too and must
    // write a file of its own.
    QFile::remove(QString::fromStdString(SettingsPath()));
    Start();
    // Point mode is not the default, so DisplayType= 1 in the file must come from the state at
    // closing time.
    Press(205);
    if (byExit) Press(802);
    else window_->close();
    EXPECT_FALSE(window_->isVisible());

    QFile file(QString::fromStdString(SettingsPath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << byExit;
    const QString text = QString::fromLatin1(file.readAll());
    int keys = 0;
    for (const QString& line : text.split(QStringLiteral("\r\n")))
      keys += line.contains(QLatin1Char('=')) ? 1 : 0;
    EXPECT_EQ(keys, 43) << byExit;
    EXPECT_TRUE(text.startsWith(QStringLiteral("[All]\r\nLeft= 100\r\n"))) << byExit;
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nDisplayType= 1\r\n"))) << byExit;
    EXPECT_TRUE(text.contains(QStringLiteral("[Colors]\r\nCustomColor0= 0\r\n"))) << byExit;
    // Start builds the new window before it assigns it, so without this reset the old and the new
    // window would exist side by side for a moment.
    window_.reset();
  }
}

TEST_F(MainWindowTest, WheelZoomsDragRotatesAndDoubleClickResets) {
  Start(kStill);
  GraphicArea& area = Graphic();
  const int fitted = CountPixels(kDarkRed);
  // Qt gives wheel angles in eighths of a degree, so 120 is 15 degrees, one notch of a common
  // mouse wheel.
  QWheelEvent wheel(QPointF(50, 50), area.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&area, &wheel);
  const int zoomed = CountPixels(kDarkRed);
  // The zoomed area must be more than a quarter larger: 1000 pixels at first would need more than
  // 1250.
  EXPECT_GT(zoomed, fitted * 5 / 4);

  QTest::mouseDClick(&area, Qt::LeftButton, {}, QPoint(60, 60));
  EXPECT_EQ(CountPixels(kDarkRed), fitted);

  // The window itself zooms on the wheel too: a wheel turned over a toolbar, the status bar
  // or a blank part of the window reaches it as Qt passes unhandled wheel events up.
  QWidget* toolbar = window_->CommandButton(211)->parentWidget();
  // The event goes straight to the window, so the toolbar point has to be given in the window's
  // coordinates.
  const QPointF atToolbar = toolbar->mapTo(window_.get(), QPointF(3, 3));
  QWheelEvent overToolbar(atToolbar, window_->mapToGlobal(atToolbar), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(window_.get(), &overToolbar);
  // The same notch from the same fitted picture must give the same size, whichever widget received
  // it. That is why the double click above came first.
  EXPECT_EQ(CountPixels(kDarkRed), zoomed);
  QTest::mouseDClick(&area, Qt::LeftButton, {}, QPoint(60, 60));

  // The drag is judged by how often the picture was shown, since a turned model need not change
  // any one pixel count in a known direction.
  const std::uint64_t shown = area.Surface().Picture().showCount();
  QTest::mousePress(&area, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseMove(&area, QPoint(100, 60));
  QTest::mouseRelease(&area, Qt::LeftButton, {}, QPoint(100, 60));
  EXPECT_GT(area.Surface().Picture().showCount(), shown);
  EXPECT_EQ(window_->App().State().Dragging, 0);
}

TEST_F(MainWindowTest, UneditedBoxesGiveTheirBytesBack) {
  Start(kStill);
  QtShell& shell = window_->Shell();
  shell.CreateEditBox(520, {10, 20, 170, 20});
  // The E9 and B0 bytes do not form valid UTF-8 here, so a plain trip through QString would lose
  // them. The box must return the bytes it was given as long as its text is unchanged.
  const std::string latin1 = "Sattel \xE9t\xE9 \xB0";  // not UTF-8: written elsewhere
  shell.SetEditText(520, latin1);
  EXPECT_EQ(shell.EditText(520), latin1);
  auto* box = window_->findChild<QLineEdit*>();
  ASSERT_NE(box, nullptr);
  // Setting the text on the widget, past the shell, stands for typing. From then on the box's own
  // text counts, returned as UTF-8, where e acute is the two bytes C3 A9.
  box->setText(QString::fromUtf8("x\xC3\xA9"));  // what the user typed: x and an e acute
  EXPECT_EQ(shell.EditText(520), "x\xC3\xA9");
}

TEST_F(MainWindowTest, TimerTicksTurnTheModelAndShowTheReadOut) {
  // Started without kStill, because this test needs the automatic rotation.
  Start();
  const std::uint64_t shown = Graphic().Surface().Picture().showCount();
  // Runs the event loop, without which no timer would fire. The check below asks for at least
  // three new pictures in that time.
  QTest::qWait(300);
  EXPECT_GT(Graphic().Surface().Picture().showCount(), shown + 2);
  const auto* readOut = window_->statusBar()->findChild<QLabel*>(QStringLiteral("statusPart3"));
  ASSERT_NE(readOut, nullptr);
  EXPECT_TRUE(readOut->text().endsWith(QLatin1Char('%'))) << readOut->text().toStdString();
}

TEST_F(MainWindowTest, HelpBoxLeavesTheWindowUsableAndReturnsWhenClosed) {
  Start(kStill);
  // Set inside the callback and checked afterwards. Without it the test would pass even if no box
  // had opened, as the checks in the callback would not have run.
  bool checked = false;
  WhenDialogOpens<QMessageBox>([&](QMessageBox* box) {
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Veltra - 3D Graphics Laboratory"));
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("Graphic Laboratory\n     Built-in")));
    // The box has no parent and is not modal, which is what lets the main window take the next
    // command while it is open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Press(206);  // the main window keeps taking commands
    EXPECT_EQ(window_->App().State().View.DisplayType, 2);
    checked = true;
    box->button(QMessageBox::Ok)->click();
  });
  window_->activateWindow();
  Press(234);
  EXPECT_TRUE(checked);
  // Closed, it gives the keyboard back to the window, with or without a window manager.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), window_.get());
}

// Each help box waits inside the call that opened it: a box for every press, piled up, would
// end the program once the stack ran out. Help pressed again brings the open box forward.
TEST_F(MainWindowTest, HelpPressedAgainWhileItsBoxIsOpenOpensNoOther) {
  Start(kStill);
  // The largest number of help boxes seen open at one time.
  int most = 0;
  WhenDialogOpens<QMessageBox>([&](QMessageBox* first) {
    // The boxes counted every little while, any but the first closed then, so that presses
    // that do wait in boxes of their own come back.
    QTimer count;
    QObject::connect(&count, &QTimer::timeout, [&most, first] {
      int boxes = 0;
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(top);
        if (!box || !box->isVisible()) continue;
        ++boxes;
        // Closing an extra box ends the call that waits in it. Otherwise the two presses below
        // would not return and the test would hang.
        if (box != first) box->button(QMessageBox::Ok)->click();
      }
      most = std::max(most, boxes);
    });
    // A tick every 100 ms gives the 300 ms wait below time for a few counts while the first box is
    // open.
    count.start(100);
    Press(234);
    Press(234);
    QTest::qWait(300);
    // Ends the wait in the Press(234) below the callback, the one that opened this box.
    first->button(QMessageBox::Ok)->click();
  });
  Press(234);
  // Exactly 1 also shows that the counting ran: had no tick seen the box, this would be 0.
  EXPECT_EQ(most, 1);
  // Closed, the box comes again on the next press.
  bool again = false;
  WhenDialogOpens<QMessageBox>([&](QMessageBox* box) {
    again = true;
    box->button(QMessageBox::Ok)->click();
  });
  Press(234);
  EXPECT_TRUE(again);
}

TEST_F(MainWindowTest, DeletingTheOnlyEquationShowsAnOwnedMessage) {
  Start(kStill);
  bool shown = false;
  WhenDialogOpens<QMessageBox>([&](QMessageBox* box) {
    // Unlike the help box, this message belongs to the main window.
    EXPECT_EQ(box->parentWidget(), window_.get());
    EXPECT_EQ(box->text(), QStringLiteral("Cannot delete last equation!"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Delete Equation"));
    shown = true;
    box->button(QMessageBox::Ok)->click();
  });
  Press(239);
  EXPECT_TRUE(shown);
  EXPECT_EQ(window_->App().State().Equations.size(), 1u);
}

// A save that fails names the file; a long path loses its middle in the box, which stays
// narrower than the screen, and the details hold it whole.
TEST_F(MainWindowTest, ASaveFailureShortensALongPathAndKeepsItWholeInTheDetails) {
  // The directory of 220 letters d is not created, so a save through the link made below has
  // nowhere to write.
  const QString target = folder_.filePath(QString(220, QLatin1Char('d')) + QStringLiteral("/equations.txt"));
  ASSERT_TRUE(QFile::link(target, folder_.filePath(QStringLiteral("equations.txt"))));
  Start(kStill);
  bool shown = false;
  WhenDialogOpens<QMessageBox>([&](QMessageBox* box) {
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Save Equations"));
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("Cannot save ") + target.left(20))) << box->text().toStdString();
    // The cut falls inside the long run of d, so the ellipsis has a d on both sides.
    EXPECT_TRUE(box->text().contains(QStringLiteral("d\u2026d"))) << box->text().toStdString();
    EXPECT_FALSE(box->text().contains(target));
    EXPECT_TRUE(box->detailedText().startsWith(QStringLiteral("Cannot save ") + target + QStringLiteral(" (the link ")))
        << box->detailedText().toStdString();
    // Stricter than fitting the screen: the box may take at most half its width.
    EXPECT_LE(box->frameGeometry().width(), box->screen()->availableGeometry().width() / 2);
    shown = true;
    box->button(QMessageBox::Ok)->click();
  });
  Press(233);
  EXPECT_TRUE(shown);
}

TEST_F(MainWindowTest, ColourDialogKeepsCustomColoursWhetherConfirmedOrNot) {
  Start(kStill + "[Colors]\r\nCustomColor3=4210752\r\n");
  // Cancel comes first, while the background is still 0, so the pass that confirms cannot hide a
  // colour wrongly taken over on cancel.
  for (bool confirm : {false, true}) {
    WhenDialogOpens<QColorDialog>([&](QColorDialog* dialog) {
      EXPECT_EQ(dialog->pos(), window_->frameGeometry().topLeft() + QPoint(100, 100));
      // The stored 4210752 is 0x404040, so all three channels are 0x40.
      EXPECT_EQ(QColorDialog::customColor(3), QColor(0x40, 0x40, 0x40));
      QColorDialog::setCustomColor(5, QColor(1, 2, 3));
      dialog->setCurrentColor(QColor(0, 0, 255));
      if (confirm) dialog->accept();
      else dialog->reject();
    });
    PressMenuItem(214, QStringLiteral("Background ..."));
    const ViewState& view = window_->App().State().View;
    // Red 1, green 2 and blue 3 pack to 0x030201 with red lowest. The custom colour is kept on
    // cancel as well; the background changes just on confirm.
    EXPECT_EQ(view.CustomColors[5], 0x030201) << confirm;
    EXPECT_EQ(view.CustomColors[3], 4210752) << confirm;
    EXPECT_EQ(view.BackColor, confirm ? 0xFF0000 : 0) << confirm;
  }
  EXPECT_GT(CountPixels(0xFF0000), 1000);  // the chosen blue background is drawn
}

TEST_F(MainWindowTest, OpenFileDialogAsksForAnExistingModelFile) {
  const QString model = folder_.filePath("part.tov");
  // The model file is not created: its path serves to set the folder in which the dialog opens.
  // The line is added to kStill and so falls in the [All] section.
  Start(kStill + "CurrentFileName=" + model.toStdString() + "\r\n");
  bool shown = false;
  WhenDialogOpens<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->nameFilters(),
              (QStringList{QStringLiteral("3D Files (*.tov *.stl *.stla *.stlb *.obj *.ply *.off *.3mf *.gltf *.glb)"),
                           QStringLiteral("STL (*.stl *.stla *.stlb)"), QStringLiteral("TOV (*.tov)"),
                           QStringLiteral("OBJ (*.obj)"), QStringLiteral("PLY (*.ply)"), QStringLiteral("OFF (*.off)"),
                           QStringLiteral("3MF (*.3mf)"), QStringLiteral("glTF (*.gltf *.glb)"),
                           QStringLiteral("All files (*)")}));
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("txt"));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->directory().absolutePath(), folder_.path());
    EXPECT_EQ(dialog->pos(), window_->frameGeometry().topLeft() + QPoint(100, 100));
    shown = true;
    dialog->reject();
  });
  Press(220);
  EXPECT_TRUE(shown);
  // Cancelling leaves the cube in place.
  EXPECT_EQ(window_->App().State().View.ModelType, 1);
  EXPECT_EQ(InfoLine(0), "Model: Cube");
}

// A binary STL file of `facets` small triangles scattered through a box, the same each time.
void WriteStlFacets(const QString& path, std::uint32_t facets) {
  // A binary STL file starts with an 80-byte header and a 4-byte facet count. The count is copied
  // as it lies in memory, which gives the little-endian order of the format on a little-endian
  // machine.
  QByteArray bytes(80, ' ');
  bytes.append(reinterpret_cast<const char*>(&facets), 4);
  std::uint32_t seed = 7;
  const auto coordinate = [&seed] {
    // Unsigned arithmetic wraps at 32 bits, and the seed starts at the same value in each call, so
    // the same facet count gives the same file.
    seed = seed * 1664525u + 1013904223u;
    // The shift keeps the top 12 bits, 0 to 4095. Divided by 16 and moved down by 128, they give
    // coordinates from -128 to 127.9375 in steps of 1/16.
    return static_cast<float>(seed >> 20) / 16.0f - 128.0f;
  };
  for (std::uint32_t f = 0; f < facets; ++f) {
    // Three floats of normal, then nine for the corners. From the second corner on, half the same
    // coordinate of the corner before is added: after an x of 100, the next x is the drawn value
    // plus 50.
    float record[12] = {0, 0, 1};
    for (int k = 3; k < 12; ++k) record[k] = coordinate() + (k > 5 ? record[k - 3] / 2 : 0);
    bytes.append(reinterpret_cast<const char*>(record), sizeof record);
    // The attribute field that ends each facet, making a record 48 + 2 = 50 bytes.
    bytes.append(2, '\0');
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Splits at each CR LF pair and leaves a lone CR or LF inside its line. Text that ends with a pair
// gives an empty last line, so "a\r\nb\r\n" becomes a, b and an empty string, and empty text gives
// one empty line.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) return lines;
    at = end + 2;
  }
}

// A model file shows its first frame before its listing is made: the panel has the summary
// lines at once and the listing, with the colours, once that frame is on the screen; both as
// a build that makes them at once has them.
TEST_F(MainWindowTest, AModelFileShowsItsListingOnceItsFirstFrameIsOnTheScreen) {
  const QString path = folder_.filePath("part.stlb");
  WriteStlFacets(path, 3000);
  Start(kStill + "ModelType=4\r\nCurrentFileName=" + path.toStdString() + "\r\n");
  const ProgramState& state = window_->App().State();
  EXPECT_TRUE(state.Model.Pending.listing);
  EXPECT_TRUE(state.Model.Pending.colours);
  EXPECT_EQ(InfoLine(4), "Triangles:  3000");
  // The reference: the same file loaded directly into a store of its own, with no window to put
  // work off.
  ModelStore atOnce;
  LoadModelFile(atOnce, path.toStdString());

  // Runs the event loop until the listing is made, for at most 10 seconds. The state reference
  // stays good meanwhile, as the window remains open.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !state.Model.Pending.listing; }, 10000));
  EXPECT_FALSE(state.Model.Pending.colours);
  EXPECT_EQ(state.Model.ModelListing(), atOnce.ModelListing());
  const std::vector<std::string> expected = CrLfLines(InfoPanelText(state) + atOnce.ModelListing());
  // The counts must agree before the lines are compared one by one. The comparisons use ASSERT, so
  // the first difference ends the test instead of filling the log with thousands.
  ASSERT_EQ(Panel()->Lines().LineCount(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(InfoLine(i), expected[i]) << "line " << i;
  for (std::size_t i = 1; i < atOnce.Points.size(); ++i)
    ASSERT_EQ(state.Model.Points[i].gradientColor, atOnce.Points[i].gradientColor) << "point " << i;
}

// Gradient switched on before the first frame is on the screen makes the colours first: the
// picture is the one of a window that starts with Gradient on.
TEST_F(MainWindowTest, GradientBeforeTheFirstFrameIsShownDrawsTheColoursOfTheBuild) {
  const QString path = folder_.filePath("part.stlb");
  WriteStlFacets(path, 3000);
  const std::string settings = kStill + "ModelType=4\r\nCurrentFileName=" + path.toStdString() + "\r\n";
  Start(settings + "Gradient=1\r\n");
  // A pointer rather than a reference, because it is set again to the state of the second window.
  const ProgramState* state = &window_->App().State();
  EXPECT_FALSE(state->Model.Pending.colours);
  // A copy, since the picture goes with its window when that is destroyed below.
  const RasterSurface withGradient = Graphic().Surface().Picture();
  window_->close();
  window_.reset();

  Start(settings);
  state = &window_->App().State();
  // Confirms that the colours are still to be made; otherwise the press would not exercise the
  // case under test.
  ASSERT_TRUE(state->Model.Pending.colours);
  Press(215);
  EXPECT_FALSE(state->Model.Pending.colours);
  const RasterSurface& switched = Graphic().Surface().Picture();
  // std::equal reads as many pixels from the second picture as the first one has, so the sizes
  // must agree before it runs.
  ASSERT_EQ(switched.width(), withGradient.width());
  ASSERT_EQ(switched.height(), withGradient.height());
  EXPECT_TRUE(std::equal(switched.data(), switched.data() + switched.width() * switched.height(),
                         withGradient.data()));
  // Gradient colours, not the plain triangle colour.
  EXPECT_EQ(CountPixels(kDarkRed), 0);
  std::set<std::int32_t> colours(switched.data(), switched.data() + switched.width() * switched.height());
  // A set keeps each colour once. More than 20 different values show real shading, not a few flat
  // colours.
  EXPECT_GT(colours.size(), 20u);
}

}  // namespace
}  // namespace veltra
