#pragma once
// Replacing a whole file so that a reader only ever sees the old content or the new one.
#include <string>
#include <string_view>

namespace veltra {

// Writes text to a fresh file in the same folder as path, flushes it to the disk and renames
// it over path in one step; the new file keeps the permissions of the one it replaces. False
// when any step failed: path then holds what it held before and no temporary file is left.
bool ReplaceFileContent(const std::string& path, std::string_view text);

}  // namespace veltra
