#pragma once
// The program's short decimal form of a number, used by every file it writes, the
// information panel and the expression evaluator (which reads its own output back).
#include <string>

namespace veltra {

// v rounded to `digits` significant digits (7 for 4-byte reals, 15 for whole numbers): digit
// digits+1 of the exact decimal expansion decides, an exact 5 rounds to even whatever follows.
// No trailing zeros, no zero before the point, E+n / E-n beyond the plain range, "0" for zero
// and NaN. An infinite value gives `digits` nines with the point after the first, then
// "E+998", with "-" when negative: 9.999999E+998 for 7 digits, 9.99999999999999E+998 for 15;
// NumberValue reads both back as infinite. Counts of digits outside 1..17 are taken as the
// nearer end of that range.
std::string NumberText(double v, int digits);
// The same, appended to out (no allocation when out has room).
void AppendNumberText(std::string& out, double v, int digits);
// NumberText preceded by one blank when v is not negative (zero included).
std::string SignedNumberText(double v, int digits);
void AppendSignedNumberText(std::string& out, double v, int digits);

}  // namespace veltra
