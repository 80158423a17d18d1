#pragma once
// What the window says when a save failed.
#include <string>

#include "text/save_outcome.h"

namespace veltra {

// "Cannot save /home/ann/equations.txt: read-only file", then a line saying that the file
// holds what it held before (a failed save never leaves a mixed or empty file), or, where no
// file was there, that none was written. A save through a symbolic link names the file the
// link leads to, which is the one that could not be written, and the link:
// "Cannot save /mnt/disk/eq.txt (the link /home/ann/equations.txt leads there): read-only
// file system".
std::string SaveFailureText(const std::string& path, const SaveOutcome& outcome);

}  // namespace veltra
