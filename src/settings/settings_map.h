#pragma once
// The mapping between the view state and the keys of "veltra.ini".
#include <optional>
#include <string_view>
#include <string>

#include "model/view_state.h"
#include "settings/ini_file.h"

namespace veltra {

struct WindowPlacement {
  int Left = 100, Top = 100, Width = 850, Height = 700;
};

// "Left", "Top", "Width", "Height" of section "All", with their defaults.
WindowPlacement ReadWindowPlacement(const IniFile& ini);
void WriteWindowPlacement(IniFile& ini, const WindowPlacement& place);
// The keys from "RotateX" to "DataDisplay" in section "All" and the 16 "CustomColor" keys
// of "Colors", in the order of the table; missing keys take the start values.
void ReadViewSettings(const IniFile& ini, ViewState& view);
void WriteViewSettings(IniFile& ini, const ViewState& view);

}  // namespace veltra

namespace veltra {

// The section ("All" or "Colors") of a key the program reads from "veltra.ini", compared
// without regard to case; nothing for any other key.
std::optional<std::string> SettingsSectionOf(std::string_view key);

}  // namespace veltra
