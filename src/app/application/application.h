#pragma once
// The behaviour of the main window without any toolkit: qt/ turns every event into one call.
//
// Every call is the edge of what it starts: an allocation that fails anywhere inside it (a
// load, a build, a frame) ends there, the model before stays and the status bar's first part
// says so, so the program never stops on it. While a build runs away from the window's thread
// (Busy), ticks skip their frame and commands, mouse and wheel are refused; the layout still
// follows the window's size, drawing the model before, which the build does not touch.
#include <string>

#include "app/core/program_state.h"
#include "app/core/shell.h"

namespace veltra {

class Application {
 public:
  Application(Shell& shell, ProgramPaths paths);

  // The start-up work, before the window is first shown; a start file replaces the stored model.
  void StartUp(const std::string& startFile = {});
  void Resize();    // the layout rule, for every size change
  void Destroy();   // the window is going away: save the settings
  void Tick();      // one tick of the animation timer
  void Command(int id);  // the command table; unknown identifiers do nothing
  // A file dropped on the window: opened as if chosen in the open dialog.
  void OpenDroppedFile(const std::string& path);
  void GraphicDoubleClick();
  // Mouse over the graphic area, in its own pixel coordinates.
  void MousePress(int x, int y);
  void MouseMove(int x, int y);
  void MouseRelease();
  void Wheel(int delta);
  // A frame has reached the screen: what the build of the model shown left for later (its
  // listing, its colours) is made now, and the information panel shows it.
  void FrameShown();

  // A build runs away from the window's thread; StopBuild asks it to stop (Escape, closing).
  bool Busy() const { return state_.RunningBuild != nullptr; }
  void StopBuild();
  // The window is to close: the build running stops and no other starts (Closing).
  void CloseRequested();
  bool Closing() const { return state_.Closing; }

  ProgramState& State() { return state_; }
  const ProgramPaths& Paths() const { return paths_; }

 private:
  Shell& shell_;
  ProgramPaths paths_;
  ProgramState state_;
};

}  // namespace veltra
