#pragma once
// A Shell that records what the program asks of the window, one short text per call, and
// answers from values the test sets beforehand.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/shell.h"
#include "pipeline/raster/raster_surface.h"
#include "pipeline/raster/surface.h"

namespace veltra::testing {

// Logs the background colour and every shown frame; counts the primitives of the last frame.
class RecordingSurface : public Surface {
 public:
  explicit RecordingSurface(std::vector<std::string>& log) : log_(log) {}
  void SetBackColor(std::int32_t color) override;
  void Clear() override;
  void Ellipse(float x1, float y1, float x2, float y2, std::int32_t outline,
               std::int32_t fill) override;
  void Polygon(const std::array<SurfacePoint, 3>& vertices, std::int32_t outline,
               std::optional<std::int32_t> fill) override;
  void Show() override;

  std::int32_t backColor = -1;
  int ellipses = 0;       // since the last Clear
  int polygons = 0;       // since the last Clear
  int filledPolygons = 0; // since the last Clear
  int frames = 0;         // Show calls

 private:
  std::vector<std::string>& log_;
};

struct ShownMessage {
  std::string text, title;
  bool ownerless;
  std::string details;
};

class FakeShell : public Shell {
 public:
  FakeShell() : surface(log) {}

  ShellSize ClientSize() override { return client; }
  bool IsMinimized() override { return minimized; }
  bool IsMaximized() override { return maximized; }
  ShellRect WindowPlace() override { return place; }
  void MoveWindow(int left, int top) override;
  void ResizeWindow(int width, int height) override;
  ShellRect AvailableScreenArea(ShellRect) override { return screen; }
  ShellSize DesktopSize() override { return desktop; }
  void CloseWindow() override;
  void SuspendRedraw(bool suspended) override;

  void CreateGraphicArea(ShellRect area) override;
  Surface& GraphicSurface() override { return surface; }
  ShellSize GraphicSize() override { return {graphicArea.width, graphicArea.height}; }
  const RasterSurface* GraphicPicture() override { return picture ? &*picture : nullptr; }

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

  bool ReportsShownFrames() override { return reportsShownFrames; }
  void StartTimer(int periodMs) override;
  std::uint64_t TimeStamp() override;

  // What was asked, in order.
  std::vector<std::string> log;
  RecordingSurface surface;

  // Answers.
  ShellSize client{640, 480};
  bool minimized = false;
  bool maximized = false;
  ShellRect place{100, 100, 850, 700};
  ShellRect screen{0, 0, 1920, 1050};  // one screen of 1920 x 1080 with a panel at the bottom
  ShellSize desktop{1920, 1080};
  std::optional<std::int32_t> colorAnswer;  // nothing: the user cancels
  std::function<void(std::array<std::int32_t, 16>&)> editCustomColors;
  std::string openFileAnswer;
  std::string saveFileAnswer;
  // The pixels the graphic area answers with; none: it has no picture.
  std::optional<RasterSurface> picture;
  std::deque<std::uint64_t> stamps;  // TimeStamp answers in order; 0 once used up
  // Background work runs at once on the caller's thread, as a quick build would, and is not
  // logged. With stopBuilds every build is asked to stop before it begins (Escape at once);
  // with whileBuilding set the work runs on a thread of its own while whileBuilding(progress)
  // runs here, standing for the events the window takes meanwhile.
  bool stopBuilds = false;
  std::function<void(BuildProgress&)> whileBuilding;
  std::vector<std::string> builds;       // what each background run said it builds, on its bar
  std::vector<std::string> buildPanels;  // and in the panel
  // Whether the window says when a frame is on the screen (Application::FrameShown), so that
  // builds leave their listing and colours for after it.
  bool reportsShownFrames = false;

  // What the window shows now.
  ShellRect graphicArea{};
  bool leftPanel = false;
  std::optional<ShellRect> timingBar;
  int timingBarPosition = -1;
  std::optional<ShellRect> infoPanel;
  std::string infoFixed;
  std::shared_ptr<const std::string> infoListing;
  std::map<int, std::string> editBoxes;  // the boxes that exist and their texts
  std::vector<int> editBoxOrder;
  std::map<int, bool> buttons;
  std::vector<std::pair<int, std::string>> equationMenu;
  std::string equationMenuNote;  // the greyed last item; empty when there is none
  std::map<int, std::string> status;
  std::vector<std::string> recentFiles;  // the File menu's items
  std::vector<ShownMessage> messages;
  int timerPeriod = 0;
  int busyDepth = 0;
  int redrawSuspended = 0;
};

}  // namespace veltra::testing
