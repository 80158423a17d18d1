#include "text/number_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace veltra {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of c as a digit of a number with 2^bits as its base, or -1.
int DigitOf(char c, int bits) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  return d >= 0 && d < (1 << bits) ? d : -1;
}

// A whole number in base 2, 8 or 16. The first 64 bits are kept exactly; any further digits
// only scale the value, and a nonzero one among them is folded into the lowest kept bit so
// that the double still comes out correctly rounded. Any number of digits is safe.
double BaseValue(const char* p, const char* end, int bits) {
  std::uint64_t kept = 0;
  int extraDigits = 0;
  bool extraNonzero = false;
  const std::uint64_t roomLimit = std::numeric_limits<std::uint64_t>::max() >> bits;
  for (; p < end; ++p) {
    const int d = DigitOf(*p, bits);
    if (d < 0) break;
    if (extraDigits == 0 && kept <= roomLimit) {
      kept = (kept << bits) | static_cast<std::uint64_t>(d);
    } else {
      // kept now holds more than 60 significant bits, so bit 0 lies below the rounding bit.
      if (extraDigits < std::numeric_limits<int>::max() / 8) ++extraDigits;
      extraNonzero = extraNonzero || d != 0;
    }
  }
  if (extraNonzero) kept |= 1;
  return std::ldexp(static_cast<double>(kept), extraDigits * bits);
}

double AmpersandValue(const char* p, const char* end) {
  // p is just past the ampersand
  if (p < end) {
    switch (*p) {
      case 'H': case 'h': return BaseValue(p + 1, end, 4);
      case 'B': case 'b': return BaseValue(p + 1, end, 1);
      case 'O': case 'o': case 'Q': case 'q': return BaseValue(p + 1, end, 3);
      default: break;
    }
  }
  return BaseValue(p, end, 3);
}

const char* SkipDigits(const char* p, const char* end) {
  while (p < end && IsDigit(*p)) ++p;
  return p;
}

// What from_chars reports as out of range is either beyond the largest double or below the
// smallest; the decimal exponent of the first significant digit tells which.
double OutOfRange(const char* p, const char* end) {
  long long position = 0;  // the power of ten of the first significant digit, plus one
  bool seenPoint = false, seenSignificant = false;
  for (; p < end && (IsDigit(*p) || *p == '.'); ++p) {
    if (*p == '.') {
      seenPoint = true;
    } else if (!seenSignificant && *p == '0') {
      if (seenPoint) --position;
    } else {
      seenSignificant = true;
      if (!seenPoint) ++position;
    }
  }
  long long exponent = 0;
  bool negative = false;
  if (p < end) {  // the exponent letter
    ++p;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    for (; p < end; ++p)
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (*p - '0');
  }
  return position + (negative ? -exponent : exponent) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// Converts digits, point and exponent (already checked against the grammar, without sign),
// correctly rounded. from_chars knows only E and e, so a D form is converted from a copy.
double DecimalValue(const char* p, const char* end, const char* letter) {
  std::string copy;
  char local[128];
  if (letter != nullptr && (*letter == 'D' || *letter == 'd')) {
    const std::size_t size = static_cast<std::size_t>(end - p);
    char* buffer = local;
    if (size > sizeof local) {
      copy.assign(p, end);
      buffer = copy.data();
    } else {
      std::copy(p, end, local);
    }
    buffer[letter - p] = 'e';
    letter = buffer + (letter - p);
    p = buffer;
    end = buffer + size;
  }
  double value = 0.0;
  const auto [stop, error] = std::from_chars(p, end, value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) return OutOfRange(p, end);
  return error == std::errc{} ? value : 0.0;
}

}  // namespace

double NumberValue(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n')) ++p;
  if (p == end) return 0.0;
  if (*p == '&') return AmpersandValue(p + 1, end);

  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  const char* const start = p;
  p = SkipDigits(p, end);
  bool anyDigit = p != start;
  if (p < end && *p == '.') {
    const char* const fraction = p + 1;
    p = SkipDigits(fraction, end);
    anyDigit = anyDigit || p != fraction;
  }
  if (!anyDigit) return 0.0;

  const char* letter = nullptr;
  if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
    const char* q = p + 1;
    if (q < end && (*q == '+' || *q == '-')) ++q;
    const char* const digits = q;
    q = SkipDigits(q, end);
    if (q != digits) {  // a letter without digits is not part of the number
      letter = p;
      p = q;
    }
  }
  const double magnitude = DecimalValue(start, p, letter);
  return negative ? -magnitude : magnitude;
}

}  // namespace veltra
