#pragma once
// What a save of a whole file came to: done, or not done and why, so that the user can be told.
#include <string>

namespace veltra {

struct SaveOutcome {
  // Empty when the file was written. Otherwise the reason in the system's words, in lower
  // case and never translated ("permission denied", "no space left on device", "read-only
  // file", "input/output error", ...); the file then holds what it held before.
  std::string reason;
  // On failure, the file the save was to replace: where the path's chain of symbolic links
  // ends (as far as it could be followed), the path itself when it is no link; and whether
  // a file was there. Empty when the save failed before it knew.
  std::string file;
  bool fileExisted = false;

  explicit operator bool() const { return reason.empty(); }
};

// The failed outcome for a system error number (errno).
SaveOutcome FailedWith(int error);
// The failed outcome with a reason of the program's own.
SaveOutcome FailedWith(std::string reason);

}  // namespace veltra
