#pragma once
// Fields 2, 3 and 4 of a vertex line of a text STL file, as 4-byte reals: the line trimmed,
// its runs of blanks collapsed, each field converted by NumberValue. The common field, a
// plain decimal number such as 1.234560e+01, is converted on the spot; anything else goes
// through NumberValue itself, so every field reads exactly as NumberValue reads it.
#include <string_view>

#include "model/model_records.h"

namespace veltra {

void ReadVertexFields(std::string_view line, ModelPoint& point);

// The value of a whole blank-free field when it is a plain decimal number (sign, digits with
// at most one point, an exponent after E or e) that converts exactly in a few operations;
// false for any other field, which is then left to NumberValue.
bool PlainDecimalValue(std::string_view field, double& value);

// The word that starts at p and runs to the first byte for which isBreak is true (or to end),
// as a 4-byte real exactly as NumberValue reads it, the plain decimal converted on the spot;
// p is left at the end of the word. The text STL readers share it, so both convert every
// number alike whatever separates their fields.
template <class IsBreak>
float WordValue(const char*& p, const char* end, IsBreak isBreak);

// Reads a plain decimal number from p on, leaving p where it stopped; false when what stands
// there is no plain number that converts exactly in a few operations.
bool ReadPlainDecimal(const char*& p, const char* end, double& value);
double NumberValueOf(const char* begin, const char* end);

template <class IsBreak>
float WordValue(const char*& p, const char* end, IsBreak isBreak) {
  const char* const start = p;
  double value;
  if (ReadPlainDecimal(p, end, value) && (p == end || isBreak(*p))) return static_cast<float>(value);
  p = start;
  while (p < end && !isBreak(*p)) ++p;
  return static_cast<float>(NumberValueOf(start, p));
}

}  // namespace veltra
