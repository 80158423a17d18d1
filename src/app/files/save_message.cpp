#include "app/files/save_message.h"

#include <filesystem>
#include <system_error>

namespace veltra {
namespace {

// The full path, so that the message names the file wherever the program was started.
std::string Shown(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.lexically_normal().string();
}

}  // namespace

std::string SaveFailureText(const std::string& path, const SaveOutcome& outcome) {
  const std::string link = Shown(path);
  const std::string file = outcome.file.empty() ? link : Shown(outcome.file);
  std::string text = "Cannot save " + file;
  if (file != link) text += " (the link " + link + " leads there)";
  text += ": " + outcome.reason;
  text += outcome.fileExisted ? "\r\nThe file holds what it held before." : "\r\nNo file was written.";
  return text;
}

}  // namespace veltra
