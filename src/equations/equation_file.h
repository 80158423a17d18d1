#pragma once
#include <string>

#include "equations/equation_list.h"
#include "text/save_outcome.h"

namespace veltra {

// Fills the list from the file; a missing, unreadable or empty file gives the default entry.
// A UTF-8 byte-order mark is skipped, and a UTF-16 file is read as its UTF-8 text.
// Removes what a save of the file killed part-way left beside it.
void LoadEquations(EquationList& equations, const std::string& path);
// Writes the whole list (see WriteWholeFile); a failed outcome tells why, and the old file
// then stays as it was.
SaveOutcome SaveEquations(const EquationList& equations, const std::string& path);

}  // namespace veltra
