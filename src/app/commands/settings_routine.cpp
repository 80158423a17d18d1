#include "app/commands/settings_routine.h"

#include "app/commands/command_table.h"
#include "app/core/program_paths.h"
#include "app/files/recent_files.h"
#include "app/files/save_message.h"
#include "app/window/window_fit.h"
#include "settings/ini_file.h"
#include "settings/settings_map.h"

namespace veltra {
namespace {

void ReadSettings(ProgramState& state, Shell& shell, const std::string& path) {
  const IniFile ini = IniFile::Load(path);
  const WindowPlacement place = ReadWindowPlacement(ini);
  const ShellRect stored{place.Left, place.Top, place.Width, place.Height};
  const ShellRect fitted = FitToScreen(stored, shell.AvailableScreenArea(stored));
  shell.MoveWindow(fitted.x, fitted.y);
  shell.ResizeWindow(fitted.width, fitted.height);
  ReadViewSettings(ini, state.View);
  ApplyToolbarStates(state.View, shell);
  state.RecentFiles = ReadRecentFiles(ini);
  shell.SetRecentFiles(state.RecentFiles);
}

// A file that cannot be written keeps what it held, and a message box says why the settings
// were not saved. A file the program could not read at start is left alone.
void WriteSettings(ProgramState& state, Shell& shell, const std::string& path,
                   const std::string& configFolder) {
  if (state.SettingsFileUnread) return;
  IniFile ini = IniFile::Load(path);
  if (!shell.IsMinimized() && !shell.IsMaximized()) {
    const ShellRect frame = shell.WindowPlace();
    WriteWindowPlacement(ini, {frame.x, frame.y, frame.width, frame.height});
  }
  WriteViewSettings(ini, state.View);
  WriteRecentFiles(ini, state.RecentFiles);
  SaveOutcome saved = MakeConfigFolder(configFolder);
  if (saved) saved = ini.Save(path);
  if (!saved) ShowSaveFailure(shell, "Save Settings", SaveFailureMessage(path, saved));
}

// The buttons that show a state (only the display group's, if groupOnly) as the view says.
void ApplyButtonStates(const ViewState& view, Shell& shell, bool groupOnly) {
  for (const CommandRow& row : CommandTable()) {
    if (!row.pressed || (groupOnly && row.kind != CommandKind::Group)) continue;
    const bool pressed = row.pressed(view);
    // Pressing a group button releases the others; none is released on its own, so a
    // DisplayType outside the group presses none.
    if (row.kind == CommandKind::Group && !pressed) continue;
    shell.SetButtonChecked(Number(row.id), pressed);
  }
}

}  // namespace

void ApplyToolbarStates(const ViewState& view, Shell& shell) {
  ApplyButtonStates(view, shell, false);
}

void ApplyDisplayModeStates(const ViewState& view, Shell& shell) {
  ApplyButtonStates(view, shell, true);
}

void SettingsRoutine(std::string_view action, ProgramState& state, Shell& shell,
                     const std::string& path, const std::string& configFolder) {
  if (action == "get") {
    ReadSettings(state, shell, path);
  } else if (action == "save") {
    WriteSettings(state, shell, path, configFolder);
  }
}

void LoadSettings(ProgramState& state, Shell& shell, const std::string& path) {
  SettingsRoutine("get", state, shell, path);
}

void SaveSettings(ProgramState& state, Shell& shell, const std::string& path,
                  const std::string& configFolder) {
  SettingsRoutine("save", state, shell, path, configFolder);
}

}  // namespace veltra
