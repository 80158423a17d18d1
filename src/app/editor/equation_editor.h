#pragma once
// The window halves of the equation commands: the left panel with its editor and the delete
// message (the equation menu is app/equation_menu.h). The list operations themselves live in
// equations/.
#include "app/core/program_state.h"
#include "app/core/shell.h"
#include "app/files/background_build.h"
#include "equations/surface_outcome.h"

namespace veltra {

// Timing bar, information panel and, for an equation model, the editor showing the current
// entry; nothing while DataDisplay is not 1. The panel's text is DisplayInfo's.
void BuildLeftPanel(ProgramState& state, Shell& shell);
void AddProgressbar(Shell& shell);
// The eight boxes, empty, in tab order.
void AddEquationEditor(ProgramState& state, Shell& shell);
// The current entry into the boxes (no effect while the editor is not shown).
void ShowCurrentEquation(const ProgramState& state, Shell& shell);
// The boxes into the current entry, only while the editor is shown; a new expression shows in
// the menu at once.
void ModifyCurrentEquation(ProgramState& state, Shell& shell);
// A copy of the current entry described "New Equation" becomes current, shown and added to
// the menu (AddEquationMenuItem).
void NewEquation(ProgramState& state, Shell& shell);
// Removes the current entry and rebuilds the menu; the last entry is refused with a message.
void DeleteEquation(ProgramState& state, Shell& shell);
// The next entry (after the last, the first) built, fitted, drawn and described; false when the
// model before stayed (BuildEquationModel).
bool CycleEquation(ProgramState& state, Shell& shell);
// CreateEquationModel for the current entry, under the busy cursor and away from the window's
// thread when it takes long (BuildInBackground); the status bar's first part says why a grid
// gave no surface, or that the model before stayed (stopped, too large, out of memory). True
// when the store now holds the entry's surface (or the empty model of a refused grid), false
// when the model before stayed.
bool BuildEquationModel(ProgramState& state, Shell& shell);
// The outcome a build that did not finish leaves: Cancelled or OutOfMemory.
SurfaceOutcome WithBuildEnd(SurfaceOutcome outcome, BuildEnd end);

}  // namespace veltra
