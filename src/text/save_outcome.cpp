#include "text/save_outcome.h"

#include <cstring>

namespace veltra {

SaveOutcome FailedWith(int error) {
  // The C library's own description, which unlike strerror never follows the locale: the
  // message around it is in English too.
  const char* description = ::strerrordesc_np(error);
  std::string reason = description != nullptr ? description : "error " + std::to_string(error);
  if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
  return FailedWith(std::move(reason));
}

SaveOutcome FailedWith(std::string reason) {
  if (reason.empty()) reason = "unknown error";
  SaveOutcome outcome;
  outcome.reason = std::move(reason);
  return outcome;
}

}  // namespace veltra
