#pragma once
#include <string>

#include "app/core/shell.h"
#include "model/view_state.h"

namespace veltra {

inline constexpr const char* kHelpTitle = "Veltra - 3D Graphics Laboratory";

// The operating instructions: lines joined by CR LF, then two more CR LF.
std::string HelpText();
// The same, with a block on the laboratory's switches after "Display:" while one is on.
std::string HelpText(const ViewState& view);
// Shows them in a box without owner, so the main window stays usable meanwhile.
void DisplayHelp(Shell& shell, const ViewState& view);

}  // namespace veltra
