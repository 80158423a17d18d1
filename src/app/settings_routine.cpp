#include "app/settings_routine.h"

#include "settings/ini_file.h"
#include "settings/settings_map.h"
#include "text/rounding.h"

namespace veltra {
namespace {

// A button's state is the switch OR 4 (enabled): it shows pressed when bit 1 is set.
bool Pressed(std::int32_t value) { return (value & 1) != 0; }

void ReadSettings(ProgramState& state, Shell& shell, const std::string& path) {
  const IniFile ini = IniFile::Load(path);
  const WindowPlacement place = ReadWindowPlacement(ini);
  shell.MoveWindow(place.Left, place.Top);
  shell.ResizeWindow(place.Width, place.Height);
  ReadViewSettings(ini, state.View);
  ApplyToolbarStates(state.View, shell);
}

void WriteSettings(ProgramState& state, Shell& shell, const std::string& path) {
  IniFile ini = IniFile::Load(path);
  if (!shell.IsMinimized() && !shell.IsMaximized()) {
    const ShellRect frame = shell.WindowPlace();
    WriteWindowPlacement(ini, {frame.x, frame.y, frame.width, frame.height});
  }
  WriteViewSettings(ini, state.View);
  // A file that cannot be written loses the settings without notice.
  (void)ini.Save(path);
}

}  // namespace

void ApplyToolbarStates(const ViewState& view, Shell& shell) {
  shell.SetButtonChecked(201, Pressed(view.PowerOn));
  shell.SetButtonChecked(202, Pressed(view.RotateX));
  shell.SetButtonChecked(203, Pressed(view.RotateY));
  shell.SetButtonChecked(204, Pressed(view.RotateZ));
  if (view.DisplayType >= 1 && view.DisplayType <= 3) {
    shell.SetButtonChecked(204 + view.DisplayType, true);
  }
  shell.SetButtonChecked(208, Pressed(view.BackFace));
  shell.SetButtonChecked(209, Pressed(view.DepthSort));
  shell.SetButtonChecked(222, Pressed(view.Projection));
  shell.SetButtonChecked(230, Pressed(view.DataDisplay));
  shell.SetButtonChecked(215, Pressed(view.Gradient));
  shell.SetButtonChecked(216, Pressed(view.Markers));
  shell.SetButtonChecked(227, Pressed(RoundToInt32(view.NoLine)));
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
