#pragma once
// The behaviour of the main window without any toolkit: qt/ turns every event into one call.
//
// Every call is the edge of what it starts: an allocation that fails anywhere inside it (a
// load, a build, a frame) ends there, the model before stays and the status bar's first part
// says so, so the program never stops on it. While a build runs away from the window's thread
// (Busy), ticks skip their frame and commands, mouse and wheel are refused; the layout still
// follows the window's size, drawing the model before, which the build does not touch.
#include <memory>
#include <string>

#include "app/core/program_paths.h"
#include "app/core/shell.h"

namespace veltra {

struct ProgramState;  // app/core/program_state.h
struct ViewState;     // model/view_state.h

class Application {
 public:
  Application(Shell& shell, ProgramPaths paths);
  ~Application();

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
  bool Busy() const;
  // Whether the model's colours and listing are all made: nothing of it is left for after its
  // first frame.
  bool ModelComplete() const;
  void StopBuild();
  // The window is to close: the build running stops and no other starts (Closing).
  void CloseRequested();
  bool Closing() const;

  ProgramState& State() { return state_; }
  // The options in use, for what the window shows of them (the check of a menu's value).
  const ViewState& View() const;
  const ProgramPaths& Paths() const { return paths_; }

 private:
  Shell& shell_;
  ProgramPaths paths_;
  // On the heap, so that this header (all the window includes) needs nothing of the pipeline,
  // the models or the equations; state_ names it.
  std::unique_ptr<ProgramState> ownedState_;
  ProgramState& state_;
};

}  // namespace veltra
