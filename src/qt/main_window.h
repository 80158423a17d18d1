#pragma once
// The main window: menu bar, both toolbars, status bar and the client area, with every Qt
// event handed to the Application as one call.
#include <QMainWindow>
#include <QSize>
#include <map>
#include <memory>

#include "app/application/application.h"
#include "app/commands/command_table.h"

class QMenu;
class QToolBar;
class QToolButton;

namespace veltra {

class GraphicArea;
class QtShell;
class StatusParts;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(ProgramPaths paths, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The start-up work, the first layout pass, then the window appears; a window closed during
  // the start-up's build is closed when this returns (Closed).
  void Start(const std::string& startFile = {});
  bool Closed() const { return destroyed_; }

  Application& App() { return *app_; }
  QtShell& Shell() { return *shell_; }
  // The toolbar or menu bar action of a command identifier, or nullptr.
  QAction* CommandAction(int id) const;
  // The toolbar button of a command identifier, or nullptr.
  QToolButton* CommandButton(int id) const;
  QWidget* ClientArea() const { return client_; }

 signals:
  // Every command a button or a menu item sends, whether or not the program takes it now.
  void commandSent(int id);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenuBar();
  QToolBar* BuildToolbar(const QString& name, CommandPlace place);
  void BuildCommandMenus();
  void AddToolbarButton(QToolBar* bar, const CommandRow& row);
  QAction* AddCommandAction(QWidget* owner, const CommandRow& row);
  void BuildOptionMenus();
  void BuildStatusBar();
  void ConnectGraphicArea();
  void RunCommand(int id);
  void RunLayout();
  void Tick();
  void QuitOnceTheModelIsShownIfAsked();
  bool HandleFileDrop(QEvent* event);

  QWidget* client_ = nullptr;
  StatusParts* statusParts_ = nullptr;
  GraphicArea* graphic_ = nullptr;
  QMenu* equationMenu_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QAction* recentFilesBefore_ = nullptr;
  std::map<int, QAction*> actions_;
  std::map<int, QToolBar*> toolbarOf_;
  std::map<CommandPlace, QMenu*> menus_;  // the menus the drop-down buttons open
  std::unique_ptr<QtShell> shell_;
  std::unique_ptr<Application> app_;
  QSize lastLayoutSize_;
  bool started_ = false;
  bool destroyed_ = false;
  bool ticking_ = false;
};

}  // namespace veltra
