#pragma once
#include <string>

#include "equations/equation_list.h"

namespace veltra {

// Fills the list from the file; a missing, unreadable or empty file gives the default entry.
void LoadEquations(EquationList& equations, const std::string& path);
// Writes the whole list; false when the file could not be written.
bool SaveEquations(const EquationList& equations, const std::string& path);

}  // namespace veltra
