#pragma once
// "veltra.ini" applied to the window and written back from it. The keys and their mapping to
// the view state live in settings/; this is the half that talks to the window.
#include <string>
#include <string_view>

#include "app/core/program_state.h"
#include "app/core/shell.h"

namespace veltra {

// "get" reads the file: the window's place and outer size (fitted to the screen, FitToScreen),
// every option, the custom colours, then the toolbar buttons. "save" writes them back, leaving
// the four window keys as the file holds them while the window is minimised or maximised. Any
// other action does nothing. A configFolder that is not empty is made (MakeConfigFolder) before
// the save; the folder of any other path is not.
void SettingsRoutine(std::string_view action, ProgramState& state, Shell& shell,
                     const std::string& path, const std::string& configFolder = {});
void LoadSettings(ProgramState& state, Shell& shell, const std::string& path);
void SaveSettings(ProgramState& state, Shell& shell, const std::string& path,
                  const std::string& configFolder);
// The check buttons and the display group pressed as the options say.
void ApplyToolbarStates(const ViewState& view, Shell& shell);
// The display group alone: the button of DisplayType pressed (none outside 1 to 3).
void ApplyDisplayModeStates(const ViewState& view, Shell& shell);

}  // namespace veltra
