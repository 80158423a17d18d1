#pragma once
// What the window says when a save failed.
#include <string>

#include "text/save_outcome.h"

namespace veltra {

// "Cannot save /home/ann/equations.txt: read-only file", then a line saying that the file
// holds what it held before (a failed save never leaves a mixed or empty file).
std::string SaveFailureText(const std::string& path, const SaveOutcome& outcome);

}  // namespace veltra
