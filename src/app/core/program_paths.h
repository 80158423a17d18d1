#pragma once
#include <string>

namespace veltra {

// Where the program keeps its files.
struct ProgramPaths {
  std::string SettingsFile;   // "veltra.ini" in the folder of the executable
  std::string EquationsFile;  // "equations.txt" in the current folder
};

// The paths of this run of the program, for main().
ProgramPaths ProgramPathsOfThisProcess();

}  // namespace veltra
