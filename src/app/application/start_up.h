#pragma once
#include "app/core/program_state.h"
#include "app/core/shell.h"

namespace veltra {

// The start-up work, before the window is first shown: the equations and their menu, the
// settings, the model of ModelType, the left panel, the panel text and the timer. The first
// layout pass then creates the graphic area and draws.
// A start file given (the command line) is opened in place of the stored model, as if chosen
// in the open-file dialog; when it leaves no model, the stored model is shown.
void StartUp(ProgramState& state, Shell& shell, const ProgramPaths& paths,
             const std::string& startFile = {});
// The model ModelType names. A ModelType outside 1..4, or 4 whose file is gone, becomes 1 and
// shows the cube, so the model shown and ModelType agree from the start.
void BuildStartModel(ProgramState& state, Shell& shell);

}  // namespace veltra
