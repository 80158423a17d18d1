#pragma once
// The number forms of the model listing, written straight into a buffer: the listing of a
// large model holds millions of them, so the common case stays inline and free of calls.
#include <bit>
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

inline constexpr std::uint64_t kPowersOfTen[20] = {1u,
                                                   10u,
                                                   100u,
                                                   1000u,
                                                   10000u,
                                                   100000u,
                                                   1000000u,
                                                   10000000u,
                                                   100000000u,
                                                   1000000000u,
                                                   10000000000u,
                                                   100000000000u,
                                                   1000000000000u,
                                                   10000000000000u,
                                                   100000000000000u,
                                                   1000000000000000u,
                                                   10000000000000000u,
                                                   100000000000000000u,
                                                   1000000000000000000u,
                                                   10000000000000000000u};

// Without branches: signs and lengths of model data vary at random. The bit length times
// log10(2) (1233 / 4096) is the digit count or one more; one comparison settles it. Zero,
// read as one, has one digit; the last bit never decides against an even power of ten.
inline int DigitCount(std::uint64_t v) {
  const std::uint64_t odd = v | 1;
  const int bits = static_cast<int>(std::bit_width(odd));
  const int guess = (bits * 1233) >> 12;
  return guess + 1 - (odd < kPowersOfTen[guess]);
}

// The two digits of v < 100 as they lie in memory, read as a little-endian number.
inline std::uint32_t Pair(unsigned v) {
  std::uint16_t two;
  std::memcpy(&two, kPairs + 2 * v, 2);
  return two;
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

// std::nearbyint of the value: the nearest whole number, halves to even, a value that rounds
// to zero keeping its sign. nearbyint itself is a library call on the baseline x86-64
// instruction set, which saves and restores the floating-point state each time, and would
// cost more than the rest of the listing together. Adding 2^52 to a smaller magnitude leaves
// no bits below the units, so the addition itself rounds in the current mode as nearbyint
// does; every float from 2^23 up is whole already.
inline double WholeOf(float value) {
  const double v = value;
  const double magnitude = std::fabs(v);
  if (!(magnitude < 0x1p52)) return v;
  return std::copysign((magnitude + 0x1p52) - 0x1p52, v);
}

}  // namespace listing_detail

// The mask "00": the value rounded to a whole number (halves to even), at least two digits,
// a minus sign directly before the digits of a negative result. Returns the end.
inline char* WriteMaskedWhole(char* out, float value) {
  const double whole = listing_detail::WholeOf(value);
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
  const double whole = listing_detail::WholeOf(value);
  const double magnitude = std::fabs(whole);
  if (!(magnitude < listing_detail::kIntegerLimit)) {
    char scratch[kListingNumberMax];
    return static_cast<std::size_t>(listing_detail::WriteHugeWhole(scratch, whole) - scratch);
  }
  const int digits = listing_detail::DigitCount(static_cast<std::uint64_t>(magnitude));
  return static_cast<std::size_t>((whole < 0) + digits + (digits < 2));
}

// WriteMaskedWhole, faster, for text that goes on after the value: it may leave junk in the
// kListingNumberMax characters from `out` beyond the end it returns, for the text after to
// overwrite.
inline char* WriteMaskedWholeOver(char* out, float value) {
  const double whole = listing_detail::WholeOf(value);
  const double magnitude = std::fabs(whole);
  if (!(magnitude < 10000)) return WriteMaskedWhole(out, value);
  *out = '-';
  out += whole < 0;
  const unsigned m = static_cast<unsigned>(magnitude);
  const int digits = 2 + (m >= 100) + (m >= 1000);
  if constexpr (std::endian::native == std::endian::little) {
    // The four digits in one register, the first in the low byte; shifting the leading zeros
    // out keeps the store from waiting on smaller stores to the same place.
    const std::uint32_t text = listing_detail::Pair(m / 100) | listing_detail::Pair(m % 100) << 16;
    const std::uint32_t shown = text >> (8 * (4 - digits));
    std::memcpy(out, &shown, 4);
  } else {
    char four[8] = {};
    std::memcpy(four, listing_detail::kPairs + 2 * (m / 100), 2);
    std::memcpy(four + 2, listing_detail::kPairs + 2 * (m % 100), 2);
    std::memcpy(out, four + 4 - digits, 4);
  }
  return out + digits;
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

// WriteIndexNumber, faster, with the same licence as WriteMaskedWholeOver.
inline char* WriteIndexNumberOver(char* out, std::int32_t value) {
  if (value < 0 || value >= 100000000) return WriteIndexNumber(out, value);
  *out++ = ' ';
  const unsigned v = static_cast<unsigned>(value);
  const unsigned high = v / 10000, low = v % 10000;
  const int digits = listing_detail::DigitCount(v);
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t text =
        static_cast<std::uint64_t>(listing_detail::Pair(high / 100) |
                                   listing_detail::Pair(high % 100) << 16) |
        static_cast<std::uint64_t>(listing_detail::Pair(low / 100) |
                                   listing_detail::Pair(low % 100) << 16)
            << 32;
    const std::uint64_t shown = text >> (8 * (8 - digits));
    std::memcpy(out, &shown, 8);
  } else {
    char eight[16] = {};
    std::memcpy(eight, listing_detail::kPairs + 2 * (high / 100), 2);
    std::memcpy(eight + 2, listing_detail::kPairs + 2 * (high % 100), 2);
    std::memcpy(eight + 4, listing_detail::kPairs + 2 * (low / 100), 2);
    std::memcpy(eight + 6, listing_detail::kPairs + 2 * (low % 100), 2);
    std::memcpy(out, eight + 8 - digits, 8);
  }
  return out + digits;
}

}  // namespace veltra
