#pragma once
// The Shell of the program on Qt widgets: the main window's parts, the left panel's controls,
// the dialogs, the busy cursor and the animation timer.
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <optional>

#include "app/core/shell.h"

class QAction;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QProgressBar;
class QPushButton;
class QShortcut;
class QWidget;

namespace veltra {

class GraphicArea;
class InfoPanel;
class StatusParts;

class QtShell : public Shell {
 public:
  // What the main window builds once and keeps for its whole life.
  struct Parts {
    QMainWindow* window = nullptr;
    QWidget* client = nullptr;  // the area between the toolbars and the status bar
    GraphicArea* graphic = nullptr;
    std::map<int, QAction*> buttons;  // toolbar actions by command identifier
    QMenu* equationMenu = nullptr;
    QMenu* fileMenu = nullptr;
    QAction* recentFilesBefore = nullptr;  // the File menu's recent files go before it
    StatusParts* status = nullptr;
  };

  // `command` runs a command identifier; the equation menu's items call it.
  QtShell(Parts parts, std::function<void(int)> command);
  ~QtShell() override;

  QTimer& AnimationTimer() { return timer_; }
  // Before the window is first shown its frame is unknown; once the window system reports
  // it, the outer size asked for at start-up is applied again with the real frame.
  void FitRequestedOuterSize();

  ShellSize ClientSize() override;
  bool IsMinimized() override;
  bool IsMaximized() override;
  ShellRect WindowPlace() override;
  void MoveWindow(int left, int top) override;
  void ResizeWindow(int width, int height) override;
  ShellRect AvailableScreenArea(ShellRect frame) override;
  ShellSize DesktopSize() override;
  void CloseWindow() override;
  void SuspendRedraw(bool suspended) override;

  void CreateGraphicArea(ShellRect area) override;
  Surface& GraphicSurface() override;
  ShellSize GraphicSize() override;
  const RasterSurface* GraphicPicture() override;

  void DestroyLeftPanel() override;
  void CreateTimingBar(ShellRect area) override;
  void SetTimingBarPosition(int position) override;
  void CreateInfoPanel(ShellRect area) override;
  void ResizeInfoPanel(int width, int height) override;
  void SetInfoText(const std::string& fixedLines,
                   std::shared_ptr<const std::string> listing) override;
  void CreateEditBox(int id, ShellRect area) override;
  void SetEditText(int id, const std::string& text) override;
  std::string EditText(int id) override;

  void SetButtonChecked(int commandId, bool checked) override;
  void ClearEquationMenu() override;
  void AppendEquationMenuItem(int commandId, const std::string& text) override;
  void AppendEquationMenuNote(const std::string& text) override;
  void SetStatusText(int part, const std::string& text) override;
  void SetRecentFiles(const std::vector<std::string>& paths) override;

  void ShowMessage(const std::string& text, const std::string& title, bool ownerless,
                   const std::string& details) override;
  std::optional<std::int32_t> ChooseColor(std::int32_t initial,
                                          std::array<std::int32_t, 16>& custom) override;
  std::string ChooseOpenFile(const std::string& initialPath) override;
  std::string ChooseSaveFile(const std::string& initialPath) override;
  void SetBusyCursor(bool busy) override;
  void RunInBackground(const std::function<void()>& work, BuildProgress& progress,
                       const BuildTitle& what) override;

  bool ReportsShownFrames() override { return true; }
  void StartTimer(int periodMs) override;
  std::uint64_t TimeStamp() override;

 private:
  QLineEdit* EditBox(int id) const;
  // The bar and the Cancel button in the status bar, and the controls greyed meanwhile.
  void ShowBuildProgress(const BuildTitle& what, BuildProgress& progress);
  void HideBuildProgress();
  void WaitInEventLoop(const std::function<bool()>& done, BuildProgress& progress,
                       const BuildTitle& what);

  Parts parts_;
  std::function<void(int)> command_;
  QPointer<QProgressBar> timingBar_;
  QPointer<InfoPanel> infoPanel_;
  std::map<int, QPointer<QLineEdit>> editBoxes_;
  // What each box was given, as bytes and as shown: an unedited box gives its bytes back
  // unchanged, even where they are no valid UTF-8 (a file written on another system).
  std::map<int, std::pair<std::string, QString>> shownTexts_;
  QPointer<QLineEdit> lastEditBox_;
  std::vector<QAction*> recentItems_;
  QTimer timer_;
  int busyDepth_ = 0;
  QPointer<QProgressBar> buildBar_;
  QPointer<QPushButton> buildCancel_;
  QPointer<QShortcut> buildEscape_;
  std::optional<QSize> requestedOuterSize_;
};

}  // namespace veltra
