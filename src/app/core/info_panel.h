#pragma once
// The information panel: a summary of the model and the options, then the model's listing.
#include <string>

#include "app/core/program_state.h"
#include "app/core/shell.h"

namespace veltra {

// A switch of the laboratory is on: the panel and the help then tell of them all.
bool AnyLabSwitchOn(const ViewState& view);
// The summary lines, each followed by CR LF, so that the panel's whole text is this followed
// directly by the model listing.
std::string InfoPanelText(const ProgramState& state);
// The file-name part of a path: what follows its last "/"; empty for a path longer than 260
// characters, which no model file can have had.
std::string FileNamePart(const std::string& path);
// Rewrites the panel; does nothing while the left panel is hidden (DataDisplay not 1).
void DisplayInfo(ProgramState& state, Shell& shell);

}  // namespace veltra
