#include "model/listing_numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "text/rounding.h"

namespace veltra {
namespace {

// Digits of v, most significant first. Returns the end.
char* WriteDigits(char* out, std::uint64_t v) {
  char tmp[20];
  int n = 0;
  do {
    tmp[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) *out++ = tmp[--n];
  return out;
}

// Below this the rounded value fits the integer path exactly.
constexpr double kIntegerLimit = 1e18;

}  // namespace

char* WriteMaskedWhole(char* out, float value) {
  const double whole = RoundHalfEven(static_cast<double>(value));
  if (!(std::fabs(whole) < kIntegerLimit)) {
    // Beyond 10^18, infinite or NaN: the exact digits of the whole value ("inf", "nan" for
    // the last two), which to_chars writes without a locale.
    return std::to_chars(out, out + kListingNumberMax, whole, std::chars_format::fixed, 0).ptr;
  }
  const bool negative = whole < 0;  // -0.4 rounds to -0, which is no negative value
  const std::uint64_t magnitude = static_cast<std::uint64_t>(std::fabs(whole));
  if (negative) *out++ = '-';
  if (magnitude < 10) *out++ = '0';
  return WriteDigits(out, magnitude);
}

char* WriteIndexNumber(char* out, std::int32_t value) {
  if (value < 0) {
    *out++ = '-';
    return WriteDigits(out, static_cast<std::uint64_t>(-static_cast<std::int64_t>(value)));
  }
  *out++ = ' ';
  return WriteDigits(out, static_cast<std::uint64_t>(value));
}

}  // namespace veltra
