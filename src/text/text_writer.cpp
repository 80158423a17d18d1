#include "text/text_writer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace veltra {

void AppendTextLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

namespace {

bool WriteAndClose(std::FILE* f, std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const bool closed = std::fclose(f) == 0;  // a full disk may only show here
  return written && closed;
}

}  // namespace

// The text goes to a sibling file first and replaces the old file only once it is complete,
// so a full disk or a failing write never leaves the user with half a settings or equation
// file where a whole one used to be.
bool WriteWholeFile(const std::string& path, std::string_view text) {
  const std::string temporary = path + ".new";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (f == nullptr) return false;
  std::error_code ec;
  if (!WriteAndClose(f, text)) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace veltra
