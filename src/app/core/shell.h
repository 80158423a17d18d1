#pragma once
// What the program needs from a window system, at the level of the program. qt/ implements it
// with Qt widgets; tests implement a recording fake.
//
// Coordinates of the left panel and the graphic area are pixels of the client area between
// the toolbars and the status bar: its top edge is y 0 there.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/build_progress.h"

namespace veltra {

// The pipeline's surfaces, by name only: the window hands them over (see ShellSurface) and
// never draws on them itself.
class RasterSurface;
class Surface;

struct ShellRect {
  int x = 0, y = 0, width = 0, height = 0;
};
struct ShellSize {
  int width = 0, height = 0;
};

// What a long build says it builds: `bar` on its progress bar ("Loading big.stl"), `panel`
// at more length in the information panel meanwhile ("Loading big.stl (201 MiB)").
struct BuildTitle {
  std::string bar;
  std::string panel;
};

class Shell {
 public:
  virtual ~Shell() = default;

  // The main window.
  virtual ShellSize ClientSize() = 0;  // the area between the toolbars and the status bar
  virtual bool IsMinimized() = 0;
  virtual bool IsMaximized() = 0;
  virtual ShellRect WindowPlace() = 0;  // outer frame on the screen
  virtual void MoveWindow(int left, int top) = 0;
  virtual void ResizeWindow(int width, int height) = 0;  // outer size
  // The part of the screen a window may take (without the desktop's panels) on the screen that
  // shows the most of `frame`, or on the main screen when none shows any of it.
  virtual ShellRect AvailableScreenArea(ShellRect frame) = 0;
  // All screens together: no picture needs to be larger.
  virtual ShellSize DesktopSize() = 0;
  virtual void CloseWindow() = 0;
  virtual void SuspendRedraw(bool suspended) = 0;  // false redraws the whole window once

  // The graphic area: replaced whole by every layout pass.
  virtual void CreateGraphicArea(ShellRect area) = 0;
  virtual Surface& GraphicSurface() = 0;
  virtual ShellSize GraphicSize() = 0;
  // The pixels the graphic area shows now; nullptr while it has none.
  virtual const RasterSurface* GraphicPicture() = 0;

  // The left panel. Writing to a control that does not exist has no effect.
  virtual void DestroyLeftPanel() = 0;  // timing bar, information panel and equation editor
  virtual void CreateTimingBar(ShellRect area) = 0;
  virtual void SetTimingBarPosition(int position) = 0;  // 0..100; above 100 shows a full bar
  virtual void CreateInfoPanel(ShellRect area) = 0;
  virtual void ResizeInfoPanel(int width, int height) = 0;
  // The panel shows the fixed lines, then the model listing (lines joined by CR LF). The
  // listing is shared, not copied: the same pointer comes back until the model changes.
  // fixedLines ends with CR LF, so the panel's whole text is fixedLines followed by *listing.
  virtual void SetInfoText(const std::string& fixedLines,
                           std::shared_ptr<const std::string> listing) = 0;
  virtual void CreateEditBox(int id, ShellRect area) = 0;  // created in tab order
  virtual void SetEditText(int id, const std::string& text) = 0;
  virtual std::string EditText(int id) = 0;  // empty when the box does not exist

  // Toolbars, menus and the status bar.
  virtual void SetButtonChecked(int commandId, bool checked) = 0;
  virtual void ClearEquationMenu() = 0;
  virtual void AppendEquationMenuItem(int commandId, const std::string& text) = 0;
  // A last item that sends nothing, shown greyed.
  virtual void AppendEquationMenuNote(const std::string& text) = 0;
  virtual void SetStatusText(int part, const std::string& text) = 0;  // parts 0, 1, 2
  // The File menu's recent files, newest first: item i sends RecentFileFirst + i.
  virtual void SetRecentFiles(const std::vector<std::string>& paths) = 0;

  // Dialogs. ShowMessage returns when the box is closed; an ownerless box leaves the main
  // window usable meanwhile. `details`, unless empty, is shown on request below the text (the
  // whole message where the text shortens the paths it names).
  virtual void ShowMessage(const std::string& text, const std::string& title, bool ownerless,
                           const std::string& details) = 0;
  // The chosen colour, or nothing when cancelled. Custom colours are updated in place.
  virtual std::optional<std::int32_t> ChooseColor(std::int32_t initial,
                                                  std::array<std::int32_t, 16>& custom) = 0;
  // The chosen path, or empty when cancelled.
  virtual std::string ChooseOpenFile(const std::string& initialPath) = 0;
  // Where to save the picture as PNG, or empty when cancelled.
  virtual std::string ChooseSaveFile(const std::string& initialPath) = 0;
  virtual void SetBusyCursor(bool busy) = 0;
  // Runs `work` away from the window's thread and returns when it has ended; `work` does not
  // throw. Once it has run for about half a second the status bar shows what.bar with a bar
  // that follows `progress` and a Cancel button, the information panel what.panel, and Escape
  // or the button sets progress.stop.
  // Meanwhile the window goes on painting and taking input (the program refuses what would
  // touch the model). A long build before the window is first shown shows the window.
  virtual void RunInBackground(const std::function<void()>& work, BuildProgress& progress,
                               const BuildTitle& what) = 0;

  // Whether the window tells the program when a frame has reached the screen
  // (Application::FrameShown). Then a build leaves its listing, and its colours while they are
  // not shown, for after its first frame is on the screen.
  virtual bool ReportsShownFrames() { return false; }

  // The animation timer (restarted with the new period) and the time-stamp counter.
  virtual void StartTimer(int periodMs) = 0;
  virtual std::uint64_t TimeStamp() = 0;
};

}  // namespace veltra
