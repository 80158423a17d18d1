#pragma once
// The equations the program knows, one of which is current (ViewState::CurrentEquationIndex).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "equations/equation_text.h"

namespace veltra {

struct EquationEntry {
  EquationText Expression;   // 200 characters padded with blanks (see EquationText)
  EquationText Description;  // 200 characters padded with blanks
  float XMax = 0, XMin = 0, XStep = 0;
  float YMax = 0, YMin = 0, YStep = 0;
};

// Indices 0..L; never empty once loaded.
using EquationList = std::vector<EquationEntry>;

// The text cut to 200 characters or padded with blanks to 200.
std::string PadEquationText(std::string_view text);
// The entry used when "equations.txt" is missing or holds no record.
EquationEntry DefaultEquation();

}  // namespace veltra
