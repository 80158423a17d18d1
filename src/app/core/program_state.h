#pragma once
// All state of one running program: one instance, created by main and passed by reference.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/core/lab_state.h"
#include "app/core/program_paths.h"
#include "equations/equation_list.h"
#include "model/build_progress.h"
#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/drawing/frame_memory.h"

namespace veltra {

struct ProgramState {
  ModelStore Model;
  ViewState View;
  EquationList Equations;
  // The buffers every frame works in.
  FrameMemory Frame;

  // Mouse-drag rotation.
  std::int32_t Dragging = 0;
  std::int32_t LastCursorX = 0;
  std::int32_t LastCursorY = 0;
  std::string SelectedFileName;
  // What became of the model last asked for, as the status bar's first part shows it.
  std::string ModelMessage;
  // The build that runs away from the window's thread, null while none does (BuildInBackground);
  // meanwhile the window's input is refused.
  BuildProgress* RunningBuild = nullptr;
  // The window is being closed: the build running stops, no other starts, and what the build
  // was to replace stays as it was, so the settings saved at the end name the model shown.
  bool Closing = false;
  // A file that the memory did not suffice to read at start-up is never written over, so what
  // it holds is not lost: "Save" refuses, and the settings are not written at exit.
  bool EquationsFileUnread = false;
  bool SettingsFileUnread = false;
  // The model files opened last, newest first (the File menu's list).
  std::vector<std::string> RecentFiles;
  // Where the last picture was saved, for the next save dialog to start from.
  std::string LastPictureFile;
  // Time-stamp counter at the end of the previous tick; during a tick, the pause before it.
  std::uint64_t LastTickStamp = 0;
  // The stage read-out's frames since it last showed, and the replay in progress.
  StageWindow Stages;
  ReplayState Replay;

  // What the window shows now, so that the routines never talk to controls that are gone.
  bool GraphicAreaExists = false;    // from the first layout pass on
  bool EquationEditorShown = false;  // the eight boxes exist (BuildLeftPanel)
};

}  // namespace veltra
