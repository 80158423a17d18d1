/*
 * Words the message for a failed save, with its paths shortened for the box and with them whole.
 * Both builders first settle which file and link to name, then use the same composing step, so the
 * two wordings differ only in their paths. The whole text is kept as details only when shortening
 * changed something.
 */
#include "app/files/save_message.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "text/middle_elision.h"

namespace veltra {
namespace {

// The full path, so that the message names the file wherever the program was started.
std::string Full(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  // Only the text is tidied ("/home/ann/../ann/eq.txt" becomes "/home/ann/eq.txt"); no link is
  // resolved, so a link keeps its own name.
  return ec ? path : full.lexically_normal().string();
}

std::string Compose(const std::string& file, const std::string& link, const SaveOutcome& outcome) {
  std::string text = "Cannot save " + file;
  if (!link.empty()) text += " (the link " + link + " leads there)";
  text += ": " + outcome.reason;
  text += outcome.fileExisted ? "\r\nThe file holds what it held before." : "\r\nNo file was written.";
  return text;
}

// Both paths whole; the link's is empty when the save was not through one.
std::pair<std::string, std::string> FileAndLink(const std::string& path, const SaveOutcome& outcome) {
  const std::string link = Full(path);
  const std::string file = outcome.file.empty() ? link : Full(outcome.file);
  // Compared after Full, so a relative and an absolute spelling of one path do not pass for a
  // link.
  return {file, file != link ? link : std::string()};
}

}  // namespace

std::string ShownPath(const std::string& path) { return ElideMiddle(path, kLongestShownPath); }

BoxMessage NamingPaths(std::string shown, std::string whole) {
  if (shown == whole) return {std::move(shown), {}};
  return {std::move(shown), std::move(whole)};
}

std::string SaveFailureText(const std::string& path, const SaveOutcome& outcome) {
  const auto [file, link] = FileAndLink(path, outcome);
  return Compose(file, link, outcome);
}

BoxMessage SaveFailureMessage(const std::string& path, const SaveOutcome& outcome) {
  const auto [file, link] = FileAndLink(path, outcome);
  // An empty link has to stay empty: that is how Compose knows to leave out the bracket.
  return NamingPaths(Compose(ShownPath(file), link.empty() ? link : ShownPath(link), outcome),
                     Compose(file, link, outcome));
}

void ShowSaveFailure(Shell& shell, const std::string& title, const BoxMessage& message) {
  shell.ShowMessage(message.text, title, false, message.details);
}

}  // namespace veltra
