/*
 * Chooses, loads and remembers model files, and words what became of them. A load runs as a
 * background build, after which the reader's outcome and the way the build ended are merged into
 * one LoadOutcome.
 */
#include "app/files/file_choice.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/core/info_panel.h"
#include "app/files/build_titles.h"
#include "app/files/recent_files.h"
#include "sources/model_files.h"
#include "text/save_outcome.h"

namespace veltra {

std::string SelectFile(const ViewState& view, Shell& shell) {
  constexpr std::size_t kLongestInitialName = 259;
  return shell.ChooseOpenFile(view.CurrentFileName.substr(
      0, std::min(view.CurrentFileName.size(), kLongestInitialName)));
}

LoadOutcome LoadCurrentModelFile(ProgramState& state, Shell& shell) {
  // A copy, so that the title and the builder keep to one path even if CurrentFileName changes
  // while the build runs.
  const std::string path = state.View.CurrentFileName;
  LoadOutcome outcome;
  const BuildEnd end = BuildInBackground(state, shell, FileLoadTitle(path),
                                         [&](ModelStore& store, BuildProgress* progress) {
                                           // Written by the builder and read only after
                                           // BuildInBackground has returned; if the builder never
                                           // runs, the outcome keeps its defaults.
                                           outcome = LoadModelFile(store, path, progress);
                                         });
  return WithBuildEnd(outcome, end);
}

LoadOutcome WithBuildEnd(LoadOutcome outcome, BuildEnd end) {
  if (end == BuildEnd::Finished) return outcome;
  LoadOutcome kept;
  // Only the kind survives from the reader's outcome; its other fields return to their defaults.
  kept.kind = outcome.kind;
  kept.result = end == BuildEnd::Stopped ? LoadResult::Cancelled : LoadResult::OutOfMemory;
  return kept;
}

std::string AbsoluteModelPath(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  // Normalised by text alone, without following links: "/a/b/../c.stl" becomes "/a/c.stl". If no
  // full path can be had, the path stays as given.
  return ec ? path : full.lexically_normal().string();
}

// Meant for paths already known to name no model file: an ordinary file would also be reported as
// "not a regular file".
LoadOutcome AbsentFileOutcome(const std::string& path) {
  LoadOutcome outcome;
  outcome.result = LoadResult::NotOpened;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec)
    outcome.reason = FailedWith(ec.value()).reason;  // the system's words, in any locale
  else if (std::filesystem::is_directory(status))
    outcome.reason = "it is a folder";
  else if (std::filesystem::exists(status))
    outcome.reason = "not a regular file";
  else
    outcome.reason = "no such file or directory";
  return outcome;
}

void ShowModelMessage(ProgramState& state, Shell& shell, const std::string& text) {
  // ModelMessage mirrors the status bar, so that part must be changed only through here, or this
  // comparison could hold back a needed text.
  if (text == state.ModelMessage) return;
  state.ModelMessage = text;
  shell.SetStatusText(0, text);
}

void RememberModelFile(ProgramState& state, Shell& shell, const std::string& path) {
  // Kept for comparison: loading the file already at the front, or one the list does not accept,
  // leaves the menu alone.
  const std::vector<std::string> before = state.RecentFiles;
  NoteRecentFile(state.RecentFiles, path);
  if (state.RecentFiles != before) shell.SetRecentFiles(state.RecentFiles);
}

}  // namespace veltra
