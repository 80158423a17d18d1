#include <filesystem>
#include <system_error>

#include "settings/settings_map.h"

namespace veltra {

std::string SettingsFilePath() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without /proc the file is looked for in the current folder rather than nowhere.
  if (error || !exe.has_parent_path()) return "veltra.ini";
  return (exe.parent_path() / "veltra.ini").string();
}

}  // namespace veltra
