#pragma once
// What the window says when a save failed.
#include <string>

#include "app/core/shell.h"
#include "text/save_outcome.h"

namespace veltra {

// The most characters of a path a message box shows: a longer one loses its middle, which
// keeps the box narrower than any screen (a path has no blank to wrap it at).
inline constexpr std::size_t kLongestShownPath = 60;

// A message as its box shows it: `text` with the paths it names shortened (ShownPath), and
// the whole message in `details` when one was; empty details otherwise.
struct BoxMessage {
  std::string text;
  std::string details;
};

// The path as a message shows it: at most kLongestShownPath characters, start … end.
std::string ShownPath(const std::string& path);
// The box for a message written twice, once with ShownPath's paths and once with them whole.
BoxMessage NamingPaths(std::string shown, std::string whole);

// "Cannot save /home/ann/equations.txt: read-only file", then a line saying that the file
// holds what it held before (a failed save never leaves a mixed or empty file), or, where no
// file was there, that none was written. A save through a symbolic link names the file the
// link leads to, which is the one that could not be written, and the link:
// "Cannot save /mnt/disk/eq.txt (the link /home/ann/equations.txt leads there): read-only
// file system". The paths are whole.
std::string SaveFailureText(const std::string& path, const SaveOutcome& outcome);
// The same as its box shows it, long paths shortened.
BoxMessage SaveFailureMessage(const std::string& path, const SaveOutcome& outcome);

// The message box of a failed save, owned by the main window.
void ShowSaveFailure(Shell& shell, const std::string& title, const BoxMessage& message);

}  // namespace veltra
