#pragma once
// How the surface generator writes a grid value into the expression in place of x or y.
#include <cstddef>
#include <string>
#include <string_view>

namespace veltra {

// SignedNumberText of the value with 7 digits, except where that text would take the
// exponent form: such a value is written positionally (blank or "-", digits, at most one
// point), so that the evaluator reads it as one number. Every x and y stands in a group of
// its own, whose result is written back with NumberText, so a value below 10^-1 is written
// as the nearest multiple of 10^-7 that also comes back from the group as one number
// (rarely one or two steps of 10^-7 away); the residue that 4-byte accumulation leaves where
// a column was meant to lie at 0 becomes .0000001 or 0. A value from 10^7 up keeps its 7 significant digits (its group
// still writes it back in the exponent form, as any result of 10^7 or more). An infinite
// value keeps its exponent form, the only text the program has for it.
void AppendGridValueText(std::string& out, float value);
std::string GridValueText(float value);

// The expression with every lower-case "x" replaced by "(", the text of x and ")", and
// every "y" likewise; the x of a function name ("exp", "exp2", "exp10", "expten", "exptwo",
// in any case) stays.
std::string SubstituteGridValues(std::string_view expression, float x, float y);
// True when expression[i] is a variable there: a lower-case "y", or a lower-case "x" that is
// not the x of "exp" (in any case).
bool IsGridVariable(std::string_view expression, std::size_t i);

}  // namespace veltra
