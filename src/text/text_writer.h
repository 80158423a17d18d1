#pragma once
#include <string>
#include <string_view>

namespace veltra {

// Appends the line and the program's line end, CR LF.
void AppendTextLine(std::string& out, std::string_view line);

// Writes the whole text to the file at path, replacing it through a fresh file in the same
// folder that is flushed to the disk and renamed over path in one step; the new file keeps
// the permissions of the one it replaces. False when any step failed: path then holds what
// it held before and no temporary file is left.
bool WriteWholeFile(const std::string& path, std::string_view text);

}  // namespace veltra
