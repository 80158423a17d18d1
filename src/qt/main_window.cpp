#include "qt/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWheelEvent>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <utility>

#include "qt/compact_toolbar_style.h"
#include "qt/graphic_area.h"
#include "qt/qt_shell.h"
#include "qt/status_parts.h"
#include "qt/text_bytes.h"

// The compiled-in icons live in this library; a static library's resources need this call.
static void InitVeltraResources() { Q_INIT_RESOURCE(veltra); }

namespace veltra {

namespace {

// How soon a close put off by a running build is tried again.
constexpr int kCloseRetryMs = 50;

QIcon ButtonIcon(const char* name) {
  return QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name)));
}

QIcon WindowIcon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/icons/mos027_16.png"), QSize(16, 16));
  icon.addFile(QStringLiteral(":/icons/mos027_32.png"), QSize(32, 32));
  return icon;
}

// The first local file of a drop; empty for a drop of text or of remote addresses alone.
QString DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

}  // namespace

MainWindow::MainWindow(ProgramPaths paths, QWidget* parent) : QMainWindow(parent) {
  InitVeltraResources();
  setWindowTitle(QStringLiteral("Veltra - 3D Graphics Laboratory v1.0"));
  setWindowIcon(WindowIcon());
  // No toolbar menu on a right click: the toolbars are fixed parts of the window.
  setContextMenuPolicy(Qt::NoContextMenu);
  // A model file dropped anywhere on the window opens.
  setAcceptDrops(true);

  BuildMenuBar();
  BuildOptionMenus();
  addToolBar(BuildToolbar(QStringLiteral("mainToolbar"), CommandPlace::MainToolbar));
  addToolBarBreak();
  addToolBar(BuildToolbar(QStringLiteral("optionToolbar"), CommandPlace::OptionToolbar));
  BuildCommandMenus();
  BuildStatusBar();

  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("clientArea"));
  client_->installEventFilter(this);
  setCentralWidget(client_);
  graphic_ = new GraphicArea(client_);
  graphic_->hide();
  ConnectGraphicArea();

  QtShell::Parts parts;
  parts.window = this;
  parts.client = client_;
  parts.graphic = graphic_;
  parts.buttons = actions_;
  parts.equationMenu = equationMenu_;
  parts.fileMenu = fileMenu_;
  parts.recentFilesBefore = recentFilesBefore_;
  parts.status = statusParts_;
  shell_ = std::make_unique<QtShell>(std::move(parts), [this](int id) { RunCommand(id); });
  connect(&shell_->AnimationTimer(), &QTimer::timeout, this, &MainWindow::Tick);
  app_ = std::make_unique<Application>(*shell_, std::move(paths));
  resize(480, 350);
}

MainWindow::~MainWindow() = default;

// A command's action: its label, tooltip and shortcut, sending its identifier when triggered.
QAction* MainWindow::AddCommandAction(QWidget* owner, const CommandRow& row) {
  auto* action = new QAction(QString::fromLatin1(row.label), owner);
  if (row.tooltip) action->setToolTip(QString::fromLatin1(row.tooltip));
  if (row.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
  const int id = Number(row.id);
  connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
  actions_[id] = action;
  return action;
}

// The menus that the arrows of the drop-down buttons open, with their fixed items; the
// equation menu's items come from the equation list.
void MainWindow::BuildOptionMenus() {
  for (const CommandRow& button : CommandTable()) {
    if (button.kind != CommandKind::DropDown) continue;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menu%1").arg(Number(button.id)));
    menus_[button.menu] = menu;
  }
  for (const CommandRow& row : CommandTable()) {
    const auto menu = menus_.find(row.place);
    if (row.kind != CommandKind::MenuItem || !row.label || menu == menus_.end()) continue;
    QAction* item = AddCommandAction(menu->second, row);
    menu->second->addAction(item);
    if (MenuMarksCurrentValue(row.place)) item->setCheckable(true);
  }
  // The speed, angle and point size menus mark the value in use as they open.
  for (const auto& [place, menu] : menus_) {
    if (!MenuMarksCurrentValue(place)) continue;
    connect(menu, &QMenu::aboutToShow, this, [this, place = place] {
      const std::optional<CommandId> current = CurrentMenuItem(place, app_->View());
      for (const CommandRow& row : CommandTable()) {
        if (row.place == place && row.kind == CommandKind::MenuItem && row.label)
          actions_.at(Number(row.id))->setChecked(current == row.id);
      }
    });
  }
  equationMenu_ = menus_.at(CommandPlace::EquationMenu);
}

QToolBar* MainWindow::BuildToolbar(const QString& name, CommandPlace place) {
  auto* bar = new QToolBar(name, this);
  bar->setObjectName(name);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setIconSize(QSize(16, 16));
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Labels a little smaller than the window's text, so both rows fit the default width.
  QFont labels = bar->font();
  labels.setPointSizeF(labels.pointSizeF() * 0.8);
  bar->setFont(labels);
  auto* style = new CompactToolbarStyle;
  style->setParent(bar);
  bar->setStyle(style);
  for (const CommandRow& row : CommandTable()) {
    if (row.place == place) AddToolbarButton(bar, row);
  }
  return bar;
}

void MainWindow::AddToolbarButton(QToolBar* bar, const CommandRow& row) {
  if (row.gapBefore) bar->addSeparator();
  QAction* action = AddCommandAction(bar, row);
  action->setIcon(ButtonIcon(row.icon));
  bar->addAction(action);
  if (row.kind == CommandKind::Check || row.kind == CommandKind::Group) action->setCheckable(true);
  if (row.kind == CommandKind::Group) {
    // Pressing one display mode releases the others; pressing the pressed one keeps it.
    auto* group = bar->findChild<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly);
    if (!group) group = new QActionGroup(bar);
    group->addAction(action);
  }
  auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
  if (row.kind == CommandKind::DropDown) {
    // The body sends the command; the arrow opens the menu below the button.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setMenu(menus_.at(row.menu));
  }
  button->setStyle(bar->style());
  toolbarOf_[Number(row.id)] = bar;
}

void MainWindow::BuildStatusBar() {
  statusParts_ = new StatusParts(statusBar());
  statusBar()->addWidget(statusParts_, 1);
}

void MainWindow::ConnectGraphicArea() {
  connect(graphic_, &GraphicArea::pressed, this, [this](int x, int y) { app_->MousePress(x, y); });
  connect(graphic_, &GraphicArea::moved, this, [this](int x, int y) { app_->MouseMove(x, y); });
  connect(graphic_, &GraphicArea::released, this, [this] { app_->MouseRelease(); });
  connect(graphic_, &GraphicArea::doubleClicked, this, [this] { app_->GraphicDoubleClick(); });
  connect(graphic_, &GraphicArea::wheeled, this, [this](int delta) { app_->Wheel(delta); });
  // Queued: what a frame shown starts runs once the painting is over and the frame on the
  // screen.
  connect(graphic_, &GraphicArea::framePainted, this, [this] {
    if (!started_ || destroyed_) return;
    app_->FrameShown();
    QuitOnceTheModelIsShownIfAsked();
  }, Qt::QueuedConnection);
}

QAction* MainWindow::CommandAction(int id) const {
  const auto found = actions_.find(id);
  return found == actions_.end() ? nullptr : found->second;
}

QToolButton* MainWindow::CommandButton(int id) const {
  const auto bar = toolbarOf_.find(id);
  if (bar == toolbarOf_.end()) return nullptr;
  return qobject_cast<QToolButton*>(bar->second->widgetForAction(actions_.at(id)));
}

// For measuring start-up (bench/startup.sh): with VELTRA_QUIT_ONCE_MODEL_SHOWN set, the
// program ends as soon as the first frame is on the screen and the panel has the whole model
// data that followed it, without saving its settings.
void MainWindow::QuitOnceTheModelIsShownIfAsked() {
  static const bool asked = qEnvironmentVariableIsSet("VELTRA_QUIT_ONCE_MODEL_SHOWN");
  if (asked && app_->ModelComplete()) std::_Exit(0);
}

void MainWindow::Start(const std::string& startFile) {
  app_->StartUp(startFile);
  started_ = true;
  // Closed while the start's model was built (the window shows once that takes long): it
  // closes now, instead of showing the model it was closed on.
  if (app_->Closing()) {
    close();
    return;
  }
  RunLayout();
  show();
}

void MainWindow::RunCommand(int id) {
  emit commandSent(id);
  if (started_ && !destroyed_) app_->Command(id);
}

void MainWindow::RunLayout() {
  app_->Resize();
  lastLayoutSize_ = client_->size();
}

void MainWindow::Tick() {
  // Qt drops timer events that come due while a frame is drawn, so ticks never pile up; the
  // flag keeps a frame that waits inside a nested event loop from starting another one.
  if (ticking_ || destroyed_) return;
  ticking_ = true;
  app_->Tick();
  ticking_ = false;
}

// Returns true when the event was a drag or drop of a file, now taken care of.
bool MainWindow::HandleFileDrop(QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  auto* drop = static_cast<QDropEvent*>(event);
  const QString file = DroppedFile(drop->mimeData());
  if (file.isEmpty()) return false;
  // While a build runs (or before the start, or after the end) a file would be refused once
  // dropped: the drag shows at once that it cannot drop here.
  if (!started_ || destroyed_ || app_->Busy()) {
    drop->ignore();
    return true;
  }
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  if (type == QEvent::Drop) {
    // The drop's source waits for the answer; the file opens once the drop is over.
    const std::string path = PathToBytes(file);
    QTimer::singleShot(0, this, [this, path] {
      if (!destroyed_) app_->OpenDroppedFile(path);
    });
  }
  return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!HandleFileDrop(event)) event->ignore();
}
void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (!HandleFileDrop(event)) event->ignore();
}
void MainWindow::dropEvent(QDropEvent* event) {
  if (!HandleFileDrop(event)) event->ignore();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // The editor boxes take dropped text as usual, but a dropped file opens as a model.
  if (watched != client_ && HandleFileDrop(event)) return true;
  // Every size change of the client area lays the window out again; the resize that Qt
  // delivers on first showing repeats the size the start-up has already laid out.
  if (watched == client_ && event->type() == QEvent::Resize && started_ && !destroyed_ &&
      client_->size() != lastLayoutSize_)
    RunLayout();
  return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
      event->type() == QEvent::Show)
    shell_->FitRequestedOuterSize();
  return handled;
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !started_ || destroyed_) return;
  // Minimizing and restoring keep the client size, yet the window is laid out again on the
  // way back, as after every size notification.
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  if ((change->oldState() & Qt::WindowMinimized) != (windowState() & Qt::WindowMinimized))
    RunLayout();
}

// The wheel zooms wherever it turns over the window; the picture, the information panel (which
// scrolls) and the editor boxes see it first, and the rest passes it up to here.
void MainWindow::wheelEvent(QWheelEvent* event) {
  if (started_ && !destroyed_) app_->Wheel(event->angleDelta().y());
  event->accept();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (app_->Busy()) {
    // A build runs below this event, inside its own event loop: it is asked to stop, and the
    // window closes once the command that started it has ended.
    app_->CloseRequested();
    event->ignore();
    QTimer::singleShot(kCloseRetryMs, this, &QWidget::close);
    return;
  }
  if (!destroyed_) {
    destroyed_ = true;
    shell_->AnimationTimer().stop();
    if (started_) app_->Destroy();
  }
  event->accept();
}

}  // namespace veltra
