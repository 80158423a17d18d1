#pragma once
// The program's short decimal form of a number, used by the information panel, the editor's
// boxes and the expression evaluator (which reads its own output back), and, rounded to the
// nearest, by every file the program writes.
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

// The same forms with v rounded to the nearer `digits`-digit number (every following digit
// counts; an exact tie goes to even). What the files hold: the 7-digit text of a 4-byte real
// reads back to a real whose text is the same again, so the first save of a value is final.
// For whole numbers of up to `digits` digits both roundings give the same text.
std::string NearestNumberText(double v, int digits);
std::string SignedNearestNumberText(double v, int digits);
void AppendSignedNearestNumberText(std::string& out, double v, int digits);

}  // namespace veltra
