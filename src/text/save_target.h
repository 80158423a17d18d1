#pragma once
// Which file a save of a path replaces, and whether it may.
#include <sys/stat.h>

#include <string>

#include "text/save_outcome.h"

namespace veltra {

struct SaveTarget {
  // The file to replace: the path itself, or where its chain of symbolic links ends, so that
  // the links stay links and the file is replaced in its own folder.
  std::string path;
  std::string folder;  // the folder of path, "." for a bare name
  std::string name;    // the name of path in that folder
  bool exists = false;
  struct stat status {};  // of the existing file
};

// Fails when the links loop, when the file is no regular file, or when it is one the user
// may not write: a file without write permission is not replaced (not even by root, whom the
// system would let).
SaveOutcome FindSaveTarget(const std::string& path, SaveTarget& target);

}  // namespace veltra
