/*
 * Boils an importer's error text down to one short line a user can read, and recognises the texts
 * that mean memory ran out.
 */
#include "formats/library_error.h"

#include <cctype>

namespace veltra {
namespace {

constexpr std::size_t kLongest = 160;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  // The search resumes after the inserted text, so a replacement that contains `from` cannot loop
  // forever: a path without a slash is replaced by itself.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string LibraryErrorLine(std::string_view error, const std::string& path) {
  std::string line(error.substr(0, error.find_first_of("\r\n")));
  const std::size_t slash = path.rfind('/');
  ReplaceAll(line, path, slash == std::string::npos ? path : path.substr(slash + 1));
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  while (!line.empty() && (line.back() == ' ' || line.back() == '.')) line.pop_back();
  const std::size_t first = line.find_first_not_of(' ');
  line.erase(0, first == std::string::npos ? line.size() : first);
  // Cut only after the path has shrunk to its file name, so a long folder does not use up the
  // room; 157 characters and three dots make 160.
  if (line.size() > kLongest) line = line.substr(0, kLongest - 3) + "...";
  if (line.empty()) return "the library could not read it, and gives no reason";
  // "Invalid" but not "OBJ": an abbreviation keeps its capitals.
  if (line.size() > 1 && std::isupper(static_cast<unsigned char>(line[0])) &&
      std::islower(static_cast<unsigned char>(line[1])))
    line[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
  return line;
}

bool IsOutOfMemoryError(std::string_view error) {
  return error.find("bad_alloc") != std::string_view::npos ||
         error.find("out of memory") != std::string_view::npos;
}

}  // namespace veltra
