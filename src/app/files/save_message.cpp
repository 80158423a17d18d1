#include "app/files/save_message.h"

#include <filesystem>
#include <system_error>

namespace veltra {

std::string SaveFailureText(const std::string& path, const SaveOutcome& outcome) {
  // The full path, so that the message names the file wherever the program was started.
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  const std::string shown = ec ? path : full.lexically_normal().string();
  return "Cannot save " + shown + ": " + outcome.reason + "\r\nThe file holds what it held before.";
}

}  // namespace veltra
