#pragma once
// Where the program keeps veltra.ini and equations.txt. A copy run from a folder its user may
// write (a build tree) keeps the settings file beside the executable and the equation file in
// the current folder; an installed copy keeps both in the user's config folder,
// $XDG_CONFIG_HOME/veltra/ (~/.config/veltra/ when that is unset). A copy counts as installed
// when its user may not write its folder, and also when the install rules put it there (its
// menu entry lies in ../share/applications/), so that root, who may write /usr/bin, does not
// leave a veltra.ini there.
#include <string>

#include "text/save_outcome.h"

namespace veltra {

// Where the program keeps its files (chosen by ChooseProgramPaths).
struct ProgramPaths {
  std::string SettingsFile;   // "veltra.ini" beside the executable, or in the config folder
  std::string EquationsFile;  // "equations.txt" in the current folder, or in the config folder
  std::string ConfigFolder = {};  // made on the first save; empty for a build tree's files
};

// What the choice depends on; PathFactsOfThisProcess gathers them.
struct PathFacts {
  std::string executableFolder;  // empty when the executable cannot be found
  bool executableFolderWritable = false;
  bool installedByItsRules = false;  // ../share/applications/veltra.desktop beside the folder
  std::string configHome;  // $XDG_CONFIG_HOME as set, "" when unset
  std::string home;        // $HOME, or the user database's home folder when that is unset
};

// The paths for these facts. The config folder is used only when it can be named: an
// XDG_CONFIG_HOME that is not an absolute path is ignored (as the XDG rules ask), and without
// any absolute home the files stay where a build tree keeps them.
ProgramPaths ChooseProgramPaths(const PathFacts& facts);
PathFacts PathFactsOfThisProcess();
ProgramPaths ProgramPathsOfThisProcess();

// Makes the config folder when it is missing, with its missing parents, each with mode 0700 as
// the XDG rules ask, before the first save into it; the reason when that failed. An empty
// folder (a build tree's files) makes nothing.
SaveOutcome MakeConfigFolder(const std::string& folder);

}  // namespace veltra
