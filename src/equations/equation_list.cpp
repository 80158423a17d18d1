/*
 * Supplies the fallback entry and cuts or pads a text to the fixed field length.
 */
#include "equations/equation_list.h"

namespace veltra {

std::string PadEquationText(std::string_view text) {
  std::string padded(text.substr(0, kEquationTextLength));
  padded.resize(kEquationTextLength, ' ');
  return padded;
}

EquationEntry DefaultEquation() {
  EquationEntry entry;
  entry.Expression = "sin(sqr(x*x+y*y))";
  entry.Description = "File Missing - Default Equation Loaded";
  // With the step of 1 this spans 61 x 61 grid points.
  entry.XMax = 30;
  entry.XMin = -30;
  entry.XStep = 1;
  entry.YMax = 30;
  entry.YMin = -30;
  entry.YStep = 1;
  return entry;
}

}  // namespace veltra
