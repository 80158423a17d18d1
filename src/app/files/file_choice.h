#pragma once
// The window half of choosing and loading a model file.
#include <string>

#include "app/core/program_state.h"
#include "app/core/shell.h"
#include "app/files/background_build.h"
#include "sources/load_outcome.h"

namespace veltra {

// The open-file dialog, starting from CurrentFileName (its first 259 characters): the chosen
// path, or empty when the dialog was cancelled. Changes nothing else.
std::string SelectFile(const ViewState& view, Shell& shell);
// LoadModelFile on CurrentFileName under the busy cursor, away from the window's thread when it
// takes long (BuildInBackground). Stopped or out of memory, the model before stays and the
// outcome says Cancelled or OutOfMemory.
LoadOutcome LoadCurrentModelFile(ProgramState& state, Shell& shell);
// The outcome a build that did not finish leaves: Cancelled or OutOfMemory in place of the
// reader's own.
LoadOutcome WithBuildEnd(LoadOutcome outcome, BuildEnd end);
// A path given on the command line as the full path CurrentFileName keeps.
std::string AbsoluteModelPath(const std::string& path);
// The outcome for a path that names no model file at all: missing, a folder, a pipe or a
// device, with the system's reason.
LoadOutcome AbsentFileOutcome(const std::string& path);
// The first part of the status bar tells what became of the model last asked for; it keeps
// that line until another model is shown (an empty text clears it).
void ShowModelMessage(ProgramState& state, Shell& shell, const std::string& text);
// A model file that built a model goes to the front of the File menu's recent files.
void RememberModelFile(ProgramState& state, Shell& shell, const std::string& path);

}  // namespace veltra
