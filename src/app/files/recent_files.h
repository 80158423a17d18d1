#pragma once
// The File menu's list of the model files opened last, newest first, without repeats. It lives
// in "veltra.ini" in a section of its own, one key per file ("File1" the newest), read with the
// other settings at start and written with them at exit; the user may edit it there.
#include <cstddef>
#include <string>
#include <vector>

#include "settings/ini_file.h"

namespace veltra {

inline constexpr std::size_t kRecentFileCount = 8;
inline constexpr const char* kRecentFilesSection = "Recent Files";

// path goes to the front (from wherever it stood); the list keeps its first eight. A path the
// settings file could not give back whole (a line break in it, or a value longer than the file
// holds) is not listed.
void NoteRecentFile(std::vector<std::string>& list, const std::string& path);
// Takes path out of the list.
void ForgetRecentFile(std::vector<std::string>& list, const std::string& path);

// "File1" to "File8" in the order of their numbers; empty values and repeats are skipped.
std::vector<std::string> ReadRecentFiles(const IniFile& ini);
// The list as "File1" onwards; the keys "File1" to "File8" beyond the list go. With an empty
// list and no such keys in the file, nothing changes: no section appears.
void WriteRecentFiles(IniFile& ini, const std::vector<std::string>& list);

}  // namespace veltra
