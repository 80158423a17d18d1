#pragma once
#include <string>
#include <string_view>

namespace veltra {

// Appends the line and the program's line end, CR LF.
void AppendTextLine(std::string& out, std::string_view line);

// Writes the whole text to the file at path, replacing it. Returns false when the file could
// not be created or written completely; the file that was there is then left as it was. The
// text goes first to path + ".new" in the same folder, which then takes the file's place.
bool WriteWholeFile(const std::string& path, std::string_view text);

}  // namespace veltra
