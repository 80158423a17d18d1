#pragma once
// The library's error for a file it could not read, as one plain line for the status bar.
#include <string>
#include <string_view>

namespace veltra {

// The first line of `error`, its blanks and final point trimmed, the file's path in it
// replaced by its name, its first letter lower case, and at most 160 characters:
// "Invalid .ply file: File corrupted" -> "invalid .ply file: File corrupted".
std::string LibraryErrorLine(std::string_view error, const std::string& path);
// True when the library's reading failed for want of memory.
bool IsOutOfMemoryError(std::string_view error);

}  // namespace veltra
