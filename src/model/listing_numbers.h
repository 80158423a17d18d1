#pragma once
// The number forms of the model listing, written straight into a buffer: the listing of a
// large model holds millions of them.
#include <cstdint>

namespace veltra {

// Room for any one of the forms below.
inline constexpr int kListingNumberMax = 48;

// The mask "00": the value rounded to a whole number (halves to even), at least two digits,
// a minus sign directly before the digits of a negative result. Returns the end.
char* WriteMaskedWhole(char* out, float value);
// A vertex index as a plain number: a space before a non-negative value, the minus sign
// before a negative one. Returns the end.
char* WriteIndexNumber(char* out, std::int32_t value);

}  // namespace veltra
