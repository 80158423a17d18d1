#include "app/files/recent_files.h"

#include <algorithm>
#include <optional>

namespace veltra {
namespace {

// What the settings file gives back of a value at the most.
constexpr std::size_t kLongestValue = 259;

std::string KeyOf(std::size_t index) { return "File" + std::to_string(index + 1); }

bool IsIniBlank(char c) { return c == ' ' || c == '\t'; }

// The value that reads back as path: the file drops blanks around a value and one pair of
// matching quotes around it, so a path that begins or ends that way is put in double quotes.
std::string StoredValue(const std::string& path) {
  const bool blankEdge = IsIniBlank(path.front()) || IsIniBlank(path.back());
  const bool quoted = path.size() >= 2 && (path.front() == '"' || path.front() == '\'') &&
                      path.back() == path.front();
  return blankEdge || quoted ? '"' + path + '"' : path;
}

bool CanBeStored(const std::string& path) {
  return !path.empty() && path.size() <= kLongestValue &&
         path.find_first_of(std::string_view("\r\n\x1a", 3)) == std::string::npos;
}

}  // namespace

void NoteRecentFile(std::vector<std::string>& list, const std::string& path) {
  if (!CanBeStored(path)) return;
  ForgetRecentFile(list, path);
  list.insert(list.begin(), path);
  if (list.size() > kRecentFileCount) list.resize(kRecentFileCount);
}

void ForgetRecentFile(std::vector<std::string>& list, const std::string& path) {
  list.erase(std::remove(list.begin(), list.end(), path), list.end());
}

std::vector<std::string> ReadRecentFiles(const IniFile& ini) {
  std::vector<std::string> list;
  for (std::size_t i = 0; i < kRecentFileCount; ++i) {
    const std::optional<std::string> path = ini.Find(kRecentFilesSection, KeyOf(i));
    if (path && !path->empty() && std::find(list.begin(), list.end(), *path) == list.end())
      list.push_back(*path);
  }
  return list;
}

void WriteRecentFiles(IniFile& ini, const std::vector<std::string>& list) {
  for (std::size_t i = 0; i < kRecentFileCount; ++i) {
    if (i < list.size() && CanBeStored(list[i]))
      ini.Set(kRecentFilesSection, KeyOf(i), StoredValue(list[i]));
    else
      ini.Remove(kRecentFilesSection, KeyOf(i));
  }
}

}  // namespace veltra
