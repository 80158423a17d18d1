#pragma once
// The number forms of the model listing, written straight into a buffer: the listing of a
// large model holds millions of them, so the common case stays inline and free of calls.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace veltra {

// Room for any one of the forms below.
inline constexpr int kListingNumberMax = 48;

namespace listing_detail {

inline constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline int DigitCount(std::uint64_t v) {
  int n = 1;
  while (v >= 100) {
    v /= 100;
    n += 2;
  }
  return v >= 10 ? n + 1 : n;
}

// Digits of v, most significant first. Returns the end.
inline char* WriteDigits(char* out, std::uint64_t v) {
  char* const end = out + DigitCount(v);
  char* p = end;
  while (v >= 100) {
    const std::uint64_t pair = v % 100;
    v /= 100;
    p -= 2;
    std::memcpy(p, kPairs + 2 * pair, 2);
  }
  if (v >= 10) {
    std::memcpy(p - 2, kPairs + 2 * v, 2);
  } else {
    p[-1] = static_cast<char>('0' + v);
  }
  return end;
}

// Below this the rounded value fits the integer path exactly.
inline constexpr double kIntegerLimit = 1e18;

// Whole values beyond kIntegerLimit, infinities and NaN.
char* WriteHugeWhole(char* out, double whole);

}  // namespace listing_detail

// The mask "00": the value rounded to a whole number (halves to even), at least two digits,
// a minus sign directly before the digits of a negative result. Returns the end.
inline char* WriteMaskedWhole(char* out, float value) {
  const double whole = std::nearbyint(static_cast<double>(value));
  const double magnitude = std::fabs(whole);
  if (!(magnitude < listing_detail::kIntegerLimit))
    return listing_detail::WriteHugeWhole(out, whole);
  if (whole < 0) *out++ = '-';  // -0.4 rounds to -0, which is no negative value
  const std::uint64_t digits = static_cast<std::uint64_t>(magnitude);
  if (digits < 10) {
    out[0] = '0';
    out[1] = static_cast<char>('0' + digits);
    return out + 2;
  }
  return listing_detail::WriteDigits(out, digits);
}

// The length WriteMaskedWhole gives the value, without writing it.
inline std::size_t MaskedWholeLength(float value) {
  const double whole = std::nearbyint(static_cast<double>(value));
  const double magnitude = std::fabs(whole);
  if (!(magnitude < listing_detail::kIntegerLimit)) {
    char scratch[kListingNumberMax];
    return static_cast<std::size_t>(listing_detail::WriteHugeWhole(scratch, whole) - scratch);
  }
  const int digits = listing_detail::DigitCount(static_cast<std::uint64_t>(magnitude));
  return static_cast<std::size_t>((whole < 0 ? 1 : 0) + (digits < 2 ? 2 : digits));
}

// A vertex index as a plain number: a space before a non-negative value, the minus sign
// before a negative one. Returns the end.
inline char* WriteIndexNumber(char* out, std::int32_t value) {
  *out++ = value < 0 ? '-' : ' ';
  const std::int64_t wide = value;
  return listing_detail::WriteDigits(out, static_cast<std::uint64_t>(wide < 0 ? -wide : wide));
}

// The length WriteIndexNumber gives the value, without writing it.
inline std::size_t IndexNumberLength(std::int32_t value) {
  const std::int64_t wide = value;
  return 1 + static_cast<std::size_t>(
                 listing_detail::DigitCount(static_cast<std::uint64_t>(wide < 0 ? -wide : wide)));
}

}  // namespace veltra
