#pragma once
// Where the layout rule puts things. Coordinates are pixels of the area between the toolbars
// and the status bar (its top is y 0); the left panel keeps its fixed places, the graphic area
// and the information panel follow the area's size.
#include <array>
#include <cstdint>

#include "app/core/program_state.h"
#include "app/core/shell.h"

namespace veltra {

// Beside the left panel when dataDisplay is 1, else across the area; never smaller than 1 x 1.
ShellRect GraphicAreaRect(ShellSize client, std::int32_t dataDisplay);
ShellRect TimingBarRect();
// Below the equation editor when it is shown; its height is never negative.
ShellRect InfoPanelRect(ShellSize client, bool belowEquationEditor);

struct EditBoxPlace {
  int id;
  ShellRect area;
};
// The eight boxes of the equation editor in tab order.
const std::array<EditBoxPlace, 8>& EquationEditorBoxes();

// The layout rule, for every size change: a new graphic area, the model fitted to it and
// drawn, the panel refreshed. Does nothing while the window is minimised.
void ResizeDialog(ProgramState& state, Shell& shell);

}  // namespace veltra
