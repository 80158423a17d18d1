#pragma once
// How the surface generator writes a grid value into the expression in place of x or y.
#include <string>
#include <string_view>

namespace veltra {

// SignedNumberText of the value with 7 digits, except where that text would take the
// exponent form: such a value is written positionally (blank or "-", digits, at most one
// point), so that the evaluator reads it as one number and, once its group is done, writes
// it back as one number too. A value below 10^-1 is written to 7 decimal places (the residue
// that 4-byte accumulation leaves where a column was meant to lie at 0 becomes 0 or
// .0000001); a value from 10^7 up keeps its 7 significant digits. An infinite value keeps
// its exponent form, the only text the program has for it.
void AppendGridValueText(std::string& out, float value);
std::string GridValueText(float value);

// The expression with every lower-case "x" replaced by "(", the text of x and ")", and
// every "y" likewise.
std::string SubstituteGridValues(std::string_view expression, float x, float y);

}  // namespace veltra
