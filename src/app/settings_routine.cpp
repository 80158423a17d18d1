#include "app/settings_routine.h"

#include "app/command_table.h"
#include "app/recent_files.h"
#include "settings/ini_file.h"
#include "settings/settings_map.h"

namespace veltra {
namespace {

void ReadSettings(ProgramState& state, Shell& shell, const std::string& path) {
  const IniFile ini = IniFile::Load(path);
  const WindowPlacement place = ReadWindowPlacement(ini);
  shell.MoveWindow(place.Left, place.Top);
  shell.ResizeWindow(place.Width, place.Height);
  ReadViewSettings(ini, state.View);
  ApplyToolbarStates(state.View, shell);
  state.RecentFiles = ReadRecentFiles(ini);
  shell.SetRecentFiles(state.RecentFiles);
}

void WriteSettings(ProgramState& state, Shell& shell, const std::string& path) {
  IniFile ini = IniFile::Load(path);
  if (!shell.IsMinimized() && !shell.IsMaximized()) {
    const ShellRect frame = shell.WindowPlace();
    WriteWindowPlacement(ini, {frame.x, frame.y, frame.width, frame.height});
  }
  WriteViewSettings(ini, state.View);
  WriteRecentFiles(ini, state.RecentFiles);
  // A file that cannot be written loses the settings without notice.
  (void)ini.Save(path);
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
                     const std::string& path) {
  if (action == "get") {
    ReadSettings(state, shell, path);
  } else if (action == "save") {
    WriteSettings(state, shell, path);
  }
}

void LoadSettings(ProgramState& state, Shell& shell, const std::string& path) {
  SettingsRoutine("get", state, shell, path);
}

void SaveSettings(ProgramState& state, Shell& shell, const std::string& path) {
  SettingsRoutine("save", state, shell, path);
}

}  // namespace veltra
