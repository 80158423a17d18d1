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

// The digits, point and exponent at p, checked against the number's form while the value
// of a short mantissa is gathered on the way.
struct DecimalScan {
  const char* end = nullptr;     // just past the number
  const char* letter = nullptr;  // the exponent letter, when an exponent belongs to the number
  bool anyDigit = false;
  std::uint64_t mantissa = 0;  // the digits without point or leading zeros, while they fit
  int significant = 0;
  long long power = 0;  // value = mantissa * 10^power
};

constexpr int kMantissaDigits = 19;  // always fit in 64 bits

void ScanDigits(const char*& p, const char* end, DecimalScan& scan, bool fraction) {
  for (; p < end && IsDigit(*p); ++p) {
    const auto d = static_cast<std::uint64_t>(*p - '0');
    scan.anyDigit = true;
    if (fraction) --scan.power;
    if (scan.mantissa == 0 && d == 0) continue;
    if (++scan.significant <= kMantissaDigits) scan.mantissa = scan.mantissa * 10 + d;
  }
}

DecimalScan ScanDecimal(const char* p, const char* end) {
  DecimalScan scan;
  ScanDigits(p, end, scan, false);
  if (p < end && *p == '.') ScanDigits(++p, end, scan, true);
  scan.end = p;
  if (!scan.anyDigit || p == end) return scan;
  if (*p != 'E' && *p != 'e' && *p != 'D' && *p != 'd') return scan;
  const char* q = p + 1;
  bool negative = false;
  if (q < end && (*q == '+' || *q == '-')) negative = *q++ == '-';
  if (q == end || !IsDigit(*q)) return scan;  // a letter without digits is not part of the number
  long long exponent = 0;
  for (; q < end && IsDigit(*q); ++q)
    if (exponent < 1'000'000'000) exponent = exponent * 10 + (*q - '0');
  scan.letter = p;
  scan.end = q;
  scan.power += negative ? -exponent : exponent;
  return scan;
}

// Exact powers of ten: a mantissa of up to 53 bits times or divided by one of them is a
// single correctly rounded operation.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

double NumberValue(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n')) ++p;
  if (p == end) return 0.0;
  if (*p == '&') return AmpersandValue(p + 1, end);

  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  const DecimalScan scan = ScanDecimal(p, end);
  if (!scan.anyDigit) return 0.0;
  double magnitude = 0.0;
  if (scan.mantissa == 0) {
    magnitude = 0.0;
  } else if (scan.significant <= kMantissaDigits && scan.mantissa <= (std::uint64_t{1} << 53) &&
             scan.power >= -22 && scan.power <= 22) {
    const auto m = static_cast<double>(scan.mantissa);
    magnitude = scan.power >= 0 ? m * kExactPowers[scan.power] : m / kExactPowers[-scan.power];
  } else {
    magnitude = DecimalValue(p, scan.end, scan.letter);
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace veltra
