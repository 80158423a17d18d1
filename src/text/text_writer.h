#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "text/save_outcome.h"

namespace veltra {

// Appends the line and the program's line end, CR LF.
void AppendTextLine(std::string& out, std::string_view line);

// A text whose first bytes a reader would take for a byte-order mark (TextMarks::Read) gets a
// UTF-8 mark before them, which that reader skips, so the text reads back as it was.
void KeepLeadingBytes(std::string& text);

// Writes the whole text to the file at path, replacing it through a fresh file in the same
// folder that is flushed to the disk and renamed over the old one in one step; the new file
// keeps the owner and permissions of the one it replaces. A symbolic link stays: the file it
// leads to is replaced, in its own folder. A file without write permission is not replaced.
// On failure the outcome says why; path then holds what it held before and no temporary
// file is left. Leftovers of earlier saves killed part-way are removed first.
SaveOutcome WriteWholeFile(const std::string& path, std::string_view text);

// A text made piece by piece, so that a large one is never held whole: appends piece number
// `piece` (0, 1, ...) to out and returns true, or returns false when there is no such piece.
// A save that has to start over asks for the pieces from 0 again.
using TextPieces = std::function<bool(std::size_t piece, std::string& out)>;
// WriteWholeFile of the text the pieces make, holding one piece at a time.
SaveOutcome WriteWholeFile(const std::string& path, const TextPieces& pieces);
// Removes only those leftovers, e.g. when a program starts (see save_temporary.h).
void RemoveStaleSaveFiles(const std::string& path);

}  // namespace veltra
