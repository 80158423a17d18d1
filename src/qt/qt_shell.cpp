/*
 * Turns the program's plain requests (rectangles, byte strings, command numbers) into calls on Qt
 * widgets, and hands menu choices back through the single callback `command_`. The widgets in
 * `parts_` are borrowed and never deleted here, while the left panel's controls are created and
 * deleted on request. Those controls are held by QPointer, so a call for one that does not exist
 * does nothing or returns an empty string. A size set before the window is visible is only
 * provisional: ResizeWindow remembers it, and FitRequestedOuterSize applies it again once the
 * frame can be measured.
 */
#include "qt/qt_shell.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

#include "app/core/command_id.h"
#include "qt/dialogs.h"
#include "qt/graphic_area.h"
#include "qt/info_panel.h"
#include "qt/status_parts.h"
#include "qt/text_bytes.h"
#include "text/middle_elision.h"

namespace veltra {

namespace {

// A negative width or height becomes 0, so a layout with too little room gives an empty rectangle:
// a width of -5 yields 0, with x and y unchanged.
QRect ToQRect(ShellRect r) { return QRect(r.x, r.y, std::max(0, r.width), std::max(0, r.height)); }

// The most characters of a path a recent-file entry shows, as many as a message box shows.
constexpr std::size_t kLongestMenuPath = 60;

// What the title bar and borders add to the client size: a frame of 816 x 639 around a client of
// 800 x 600 gives 16 x 39. It is zero as long as the window system has reported no frame.
QSize FrameExtra(const QMainWindow& window) {
  return window.frameGeometry().size() - window.geometry().size();
}

}  // namespace

QtShell::QtShell(Parts parts, std::function<void(int)> command)
    : parts_(std::move(parts)), command_(std::move(command)) {
  timer_.setObjectName(QStringLiteral("animationTimer"));
  timer_.setTimerType(Qt::PreciseTimer);
}

// Override cursors are a stack belonging to the whole application, so each one still pushed here
// must be popped, or the wait cursor would outlive this object.
QtShell::~QtShell() {
  while (busyDepth_ > 0) SetBusyCursor(false);
}

ShellSize QtShell::ClientSize() {
  // Before the window is first shown Qt has not laid it out for its new size yet.
  if (!parts_.window->isVisible()) {
    if (QLayout* layout = parts_.window->layout()) {
      // Activating alone does nothing while the layout counts as up to date; invalidating first
      // forces the pass that gives the client area its real size.
      layout->invalidate();
      layout->activate();
    }
  }
  return {parts_.client->width(), parts_.client->height()};
}

bool QtShell::IsMinimized() { return parts_.window->isMinimized(); }
bool QtShell::IsMaximized() { return parts_.window->isMaximized(); }

ShellRect QtShell::WindowPlace() {
  const QRect frame = parts_.window->frameGeometry();
  return {frame.x(), frame.y(), frame.width(), frame.height()};
}

void QtShell::MoveWindow(int left, int top) { parts_.window->move(left, top); }

// The size given is the outer one, frame included, while QWidget::resize takes the inner one,
// hence the subtraction. Before the window is shown the frame may count as zero, so the request is
// kept for FitRequestedOuterSize.
void QtShell::ResizeWindow(int width, int height) {
  const QSize extra = FrameExtra(*parts_.window);
  parts_.window->resize(std::max(1, width - extra.width()), std::max(1, height - extra.height()));
  if (!parts_.window->isVisible()) requestedOuterSize_ = QSize(width, height);
}

// Picks the screen that shows the largest part of `frame`, leaving out task bars and the like. On
// a tie the earlier screen in Qt's list stays; a frame that lies on no screen, or has no area,
// falls back to the primary one. Without any screen the result is an empty rectangle.
ShellRect QtShell::AvailableScreenArea(ShellRect frame) {
  const QRect wanted = ToQRect(frame);
  QScreen* best = nullptr;
  qint64 bestShown = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect shown = screen->availableGeometry().intersected(wanted);
    const qint64 area = static_cast<qint64>(shown.width()) * shown.height();
    if (area > bestShown) best = screen, bestShown = area;
  }
  if (!best) best = QGuiApplication::primaryScreen();
  if (!best) return {};
  const QRect available = best->availableGeometry();
  return {available.x(), available.y(), available.width(), available.height()};
}

// The size of all screens of the virtual desktop together: two of 1920 x 1080 side by side give
// 3840 x 1080.
ShellSize QtShell::DesktopSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QSize all = screen->virtualSize();
  return {all.width(), all.height()};
}

// Can be called repeatedly: the request stays pending until the window is visible with a
// measurable frame, then is used once, so later resizing by the user is not undone. An outer 800 x
// 600 with a frame of 16 x 39 gives an inner 784 x 561.
void QtShell::FitRequestedOuterSize() {
  if (!requestedOuterSize_ || !parts_.window->isVisible()) return;
  const QSize extra = FrameExtra(*parts_.window);
  if (extra.isNull()) return;  // no frame reported (yet): the size already fits
  const QSize outer = *requestedOuterSize_;
  requestedOuterSize_.reset();
  parts_.window->resize(std::max(1, outer.width() - extra.width()),
                        std::max(1, outer.height() - extra.height()));
}

void QtShell::CloseWindow() { parts_.window->close(); }

// Calls come in pairs: while updates are disabled the window and its children paint nothing, and
// enabling them again schedules a repaint.
void QtShell::SuspendRedraw(bool suspended) { parts_.window->setUpdatesEnabled(!suspended); }

void QtShell::CreateGraphicArea(ShellRect area) {
  parts_.graphic->Replace(ToQRect(area));
  parts_.graphic->show();
}

Surface& QtShell::GraphicSurface() { return parts_.graphic->Surface().Drawing(); }

ShellSize QtShell::GraphicSize() {
  return {parts_.graphic->Surface().Width(), parts_.graphic->Surface().Height()};
}

// The pointer refers to the graphic area's own picture and is null while that area is not visible,
// so callers must test it.
const RasterSurface* QtShell::GraphicPicture() {
  return parts_.graphic->isVisible() ? &parts_.graphic->Surface().Picture() : nullptr;
}

// Deleting a widget clears the QPointers to it, and deleting null does nothing, so this also works
// with no panel present. The remembered texts go too, so that a later box with the same identifier
// cannot return bytes given to an earlier one.
void QtShell::DestroyLeftPanel() {
  delete timingBar_.data();
  delete infoPanel_.data();
  for (auto& [id, box] : editBoxes_) delete box.data();
  editBoxes_.clear();
  shownTexts_.clear();
  lastEditBox_ = nullptr;
}

void QtShell::CreateTimingBar(ShellRect area) {
  delete timingBar_.data();
  auto* bar = new QProgressBar(parts_.client);
  bar->setObjectName(QStringLiteral("timingBar"));
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  bar->setStyleSheet(QStringLiteral(
      "QProgressBar { background-color: #C0C0C0; border: none; }"
      "QProgressBar::chunk { background-color: #800000; }"));
  bar->setGeometry(ToQRect(area));
  bar->show();
  timingBar_ = bar;
}

void QtShell::SetTimingBarPosition(int position) {
  if (timingBar_) timingBar_->setValue(std::clamp(position, 0, 100));
}

void QtShell::CreateInfoPanel(ShellRect area) {
  delete infoPanel_.data();
  auto* panel = new InfoPanel(parts_.client);
  panel->setGeometry(ToQRect(area));
  panel->show();
  infoPanel_ = panel;
}

void QtShell::ResizeInfoPanel(int width, int height) {
  if (infoPanel_) infoPanel_->resize(std::max(0, width), std::max(0, height));
}

void QtShell::SetInfoText(const std::string& fixedLines,
                          std::shared_ptr<const std::string> listing) {
  if (infoPanel_) infoPanel_->SetText(fixedLines, std::move(listing));
}

// An existing box with this identifier is replaced. Each new box follows the previously created
// one in the tab order, so the order of calls decides how the Tab key moves; `lastEditBox_` turns
// null if its box is deleted, and the link is then skipped.
void QtShell::CreateEditBox(int id, ShellRect area) {
  delete EditBox(id);
  auto* box = new QLineEdit(parts_.client);
  box->setObjectName(QStringLiteral("edit%1").arg(id));
  box->setGeometry(ToQRect(area));
  // A file dropped on a box opens as a model, as anywhere else on the window.
  box->installEventFilter(parts_.window);
  box->show();
  if (lastEditBox_) QWidget::setTabOrder(lastEditBox_, box);
  lastEditBox_ = box;
  editBoxes_[id] = box;
}

QLineEdit* QtShell::EditBox(int id) const {
  const auto found = editBoxes_.find(id);
  return found == editBoxes_.end() ? nullptr : found->second.data();
}

void QtShell::SetEditText(int id, const std::string& text) {
  if (QLineEdit* box = EditBox(id)) {
    const QString shown = ToQString(text);
    box->setText(shown);
    box->setCursorPosition(0);
    shownTexts_[id] = {text, shown};
  }
}

// The comparison is by text and not by an edited flag: a box changed and then typed back to what
// it showed still returns the original bytes. Anything else is converted from the text on screen.
std::string QtShell::EditText(int id) {
  const QLineEdit* box = EditBox(id);
  if (!box) return std::string();
  const auto shown = shownTexts_.find(id);
  if (shown != shownTexts_.end() && shown->second.second == box->text()) return shown->second.first;
  return ToBytes(box->text());
}

// Unknown identifiers and actions that cannot be checked are ignored. Setting the mark emits
// `toggled` but not `triggered`, the signal a user's click sends.
void QtShell::SetButtonChecked(int commandId, bool checked) {
  const auto found = parts_.buttons.find(commandId);
  if (found != parts_.buttons.end() && found->second->isCheckable())
    found->second->setChecked(checked);
}

void QtShell::ClearEquationMenu() {
  // An item may be the one whose command is running, so it goes once the command is done.
  for (QAction* item : parts_.equationMenu->actions()) {
    parts_.equationMenu->removeAction(item);
    item->deleteLater();
  }
}

void QtShell::AppendEquationMenuItem(int commandId, const std::string& text) {
  QString label = ToQString(text);
  // Qt takes a single & as the mark of a shortcut letter and hides it; doubled, it is shown as
  // itself.
  label.replace(QLatin1Char('&'), QStringLiteral("&&"));
  QAction* item = parts_.equationMenu->addAction(label);
  QObject::connect(item, &QAction::triggered, item, [this, commandId] { command_(commandId); });
}

void QtShell::AppendEquationMenuNote(const std::string& text) {
  QString label = ToQString(text);
  label.replace(QLatin1Char('&'), QStringLiteral("&&"));
  parts_.equationMenu->addAction(label)->setEnabled(false);
}

void QtShell::SetRecentFiles(const std::vector<std::string>& paths) {
  // As with the equation menu, the item whose command is running goes once it is done.
  for (QAction* item : recentItems_) {
    parts_.fileMenu->removeAction(item);
    item->deleteLater();
  }
  recentItems_.clear();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const QString whole = PathToQString(paths[i]);
    // Shortening comes before the doubling of &, so the limit counts the path's own characters and
    // no doubled pair can be cut apart.
    QString path = PathToQString(ElideMiddle(paths[i], kLongestMenuPath));
    path.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The number is filled in before the path, so a "%1" or "%2" within a file name is left as it
    // is. The first entry reads "&1 path", which makes its digit the shortcut key.
    auto* item = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), parts_.fileMenu);
    // A long path loses its middle in the menu, which would else be as wide as the screen; the
    // status bar shows it whole while the item is highlighted.
    item->setStatusTip(whole);
    // The position in the list is the command's offset: the third path, with i = 2, sends
    // RecentFileFirst + 2. The order of `paths` must therefore match the order in which the
    // receiver of the command looks them up.
    const int commandId = Number(CommandId::RecentFileFirst) + static_cast<int>(i);
    QObject::connect(item, &QAction::triggered, item, [this, commandId] { command_(commandId); });
    parts_.fileMenu->insertAction(parts_.recentFilesBefore, item);
    recentItems_.push_back(item);
  }
}

void QtShell::SetStatusText(int part, const std::string& text) {
  parts_.status->SetText(part, ToQString(text));
}

namespace {

// The program's line ends (CR LF, CR) as the box's.
QString BoxText(const std::string& text) {
  QString body = ToQString(text);
  // The pair must be replaced before the lone CR, or "a\r\nb" would end up with two line breaks
  // instead of one.
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return body;
}

}  // namespace

void QtShell::ShowMessage(const std::string& text, const std::string& title, bool ownerless,
                          const std::string& details) {
  ShowMessageBox(ownerless ? nullptr : parts_.window, BoxText(text), ToQString(title), BoxText(details));
  // A box of its own (the help) has no owner to give the keyboard back to when it closes;
  // without a window manager it went nowhere.
  if (ownerless && parts_.window->isVisible()) parts_.window->activateWindow();
}

std::optional<std::int32_t> QtShell::ChooseColor(std::int32_t initial,
                                                 std::array<std::int32_t, 16>& custom) {
  return ShowColorDialog(parts_.window, initial, custom);
}

std::string QtShell::ChooseOpenFile(const std::string& initialPath) {
  return PathToBytes(ShowOpenFileDialog(parts_.window, PathToQString(initialPath)));
}

std::string QtShell::ChooseSaveFile(const std::string& initialPath) {
  return PathToBytes(ShowSavePictureDialog(parts_.window, PathToQString(initialPath)));
}

// Calls nest: after true, true, false the wait cursor is still shown, and it takes a second false
// to remove it. A false without a matching true is ignored, so cursors pushed elsewhere are not
// popped.
void QtShell::SetBusyCursor(bool busy) {
  if (busy) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ++busyDepth_;
  } else if (busyDepth_ > 0) {
    QGuiApplication::restoreOverrideCursor();
    --busyDepth_;
  }
}

void QtShell::StartTimer(int periodMs) {
  // A period below 1 ms (from a hand-edited settings file) would spin; 1 ms is the floor.
  timer_.start(std::max(1, periodMs));
}

// The unit depends on the platform, processor counter ticks on x86 and steady clock ticks
// elsewhere, so only differences between two stamps mean anything, and they need calibrating
// before they can be read as time.
std::uint64_t QtShell::TimeStamp() {
#if defined(__x86_64__) || defined(__i386__)
  return __rdtsc();
#else
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

}  // namespace veltra
