#include "app/core/program_paths.h"

#include "settings/settings_map.h"

namespace veltra {

ProgramPaths ProgramPathsOfThisProcess() { return {SettingsFilePath(), "equations.txt"}; }

}  // namespace veltra
