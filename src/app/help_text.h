#pragma once
#include <string>

#include "app/shell.h"

namespace veltra {

inline constexpr const char* kHelpTitle = "Veltra - 3D Graphics Laboratory";

// The operating instructions: lines joined by CR LF, then two more CR LF.
std::string HelpText();
// Shows them in a box without owner, so the main window stays usable meanwhile.
void DisplayHelp(Shell& shell);

}  // namespace veltra
