#include "text/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace veltra {

namespace {

constexpr int kMostDigits = 17;     // a double holds no more than this many
constexpr int kCheckDigits = 3;     // digits beyond n + 1 that tell whether a carry came in
constexpr int kTextRoom = 48;       // the longest text: sign, 17 digits, point, E-, exponent

// The leading digits of the exact decimal expansion of a positive finite number, cut off
// (not rounded) after `count` digits: value = d[0].d[1]d[2]... x 10^exponent.
struct LeadingDigits {
  char d[kMostDigits + 1];
  int count = 0;
  int exponent = 0;
};

int ParseExponent(const char* p, const char* end) {
  if (p < end && *p == '+') ++p;
  int e = 0;
  std::from_chars(p, end, e);
  return e;
}

// Takes the first `count` significant digits of a plain digit text (as written by to_chars
// in fixed form), which may hold a point and leading zeros.
void DigitsOfFixed(const char* p, const char* end, int count, LeadingDigits& out) {
  const char* point = std::find(p, end, '.');
  int taken = 0;
  int firstPower = 0;
  for (const char* q = p; q < end && taken < count; ++q) {
    if (*q == '.' || (taken == 0 && *q == '0')) continue;
    if (taken == 0) firstPower = q < point ? static_cast<int>(point - q) - 1 : -static_cast<int>(q - point);
    out.d[taken++] = *q;
  }
  std::fill(out.d + taken, out.d + count, '0');
  out.count = count;
  out.exponent = firstPower;
}

// Exact for every double: with as many fractional digits as the number has binary places,
// the fixed form is the whole exact expansion. Slow for very small numbers, but only needed
// when the quick way could have been misled by a carry.
void ExactDigits(double x, int count, LeadingDigits& out) {
  int binaryExponent = 0;
  const double fraction = std::frexp(x, &binaryExponent);
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  int places = 53 - binaryExponent;
  while (places > 0 && (mantissa & 1) == 0) {
    mantissa >>= 1;
    --places;
  }
  char text[1200];  // 309 integer digits, or a point and up to 1074 binary places
  const auto result = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, std::max(places, 0));
  DigitsOfFixed(text, result.ptr, count, out);
}

__extension__ using Wide = unsigned __int128;

constexpr std::array<Wide, 39> kPowersOfTen = [] {
  std::array<Wide, 39> powers{};
  Wide p = 1;
  for (Wide& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

Wide Quotient(Wide a, Wide b) {
  if ((a >> 64) == 0 && (b >> 64) == 0)  // far cheaper than the full 128-bit division
    return static_cast<std::uint64_t>(a) / static_cast<std::uint64_t>(b);
  return a / b;
}

// floor(x * 10^scale) with x = mantissa * 2^e, exactly, or false when it does not fit the
// 128-bit arithmetic.
bool ScaledDown(std::uint64_t mantissa, int e, int scale, Wide& q) {
  if (scale >= 0) {
    if (scale > 22) return false;  // mantissa * 10^22 still fits in 128 bits
    const Wide scaled = Wide{mantissa} * kPowersOfTen[scale];
    if (e >= 0) {
      if (e > 60) return false;
      q = scaled << e;
    } else {
      q = -e < 128 ? scaled >> -e : 0;
    }
    return true;
  }
  if (-scale > 38) return false;
  const Wide divisor = kPowersOfTen[-scale];
  if (e >= 0) {
    if (e > 74) return false;
    q = Quotient(Wide{mantissa} << e, divisor);
  } else {
    if (-e > 52 || (divisor >> (127 + e)) != 0) return false;
    q = Quotient(mantissa, divisor << -e);
  }
  return true;
}

// The cut-off digits from integer arithmetic, for the numbers most often met (with 7 digits,
// from about 10^-15 up to 10^38): the leading count digits are floor(x * 10^scale) for the
// right scale. False outside that range.
bool DigitsByIntegers(double x, int count, LeadingDigits& out) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>(bits >> 52);  // x is positive: no sign bit
  if (biased == 0) return false;                    // too small for this way
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int e = biased - 1075;  // x = mantissa * 2^e, 2^52 <= mantissa < 2^53
  // 78913 / 2^18 is just below log10(2): the power of ten of x is this or one more.
  int power = ((e + 52) * 78913) >> 18;
  Wide q = 0;
  if (!ScaledDown(mantissa, e, count - 1 - power, q)) return false;
  if (q >= kPowersOfTen[count]) {
    q /= 10;  // the floor of a floor is the floor
    ++power;
  }
  if (q < kPowersOfTen[count - 1] || q >= kPowersOfTen[count]) return false;
  std::to_chars(out.d, out.d + count, static_cast<std::uint64_t>(q));
  out.count = count;
  out.exponent = power;
  return true;
}

void TruncatedDigits(double x, int count, LeadingDigits& out) {
  if (DigitsByIntegers(x, count, out)) return;
  // Rounded to count + kCheckDigits digits, the first count digits are the cut-off ones
  // unless rounding carried into them, and a carry that far leaves every check digit 0.
  char text[kTextRoom];
  const auto result = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific,
                                    count + kCheckDigits - 1);
  const char* const e = std::find(text, result.ptr, 'e');
  const char* const check = e - kCheckDigits;
  if (std::all_of(check, e, [](char c) { return c == '0'; })) {
    ExactDigits(x, count, out);
    return;
  }
  out.d[0] = text[0];
  std::memcpy(out.d + 1, text + 2, static_cast<std::size_t>(count - 1));
  out.count = count;
  out.exponent = ParseExponent(e + 1, result.ptr);
}

// Digit n + 1 decides: above 5 up, below 5 down, an exact 5 rounds digit n to even whatever
// follows. Leaves n digits in d.
void RoundToDigits(LeadingDigits& v, int n) {
  const char decider = v.d[n];
  const bool up = decider > '5' || (decider == '5' && (v.d[n - 1] - '0') % 2 == 1);
  v.count = n;
  if (!up) return;
  int i = n - 1;
  while (i >= 0 && v.d[i] == '9') v.d[i--] = '0';
  if (i >= 0) {
    ++v.d[i];
  } else {
    v.d[0] = '1';
    ++v.exponent;
  }
}

char* PutDigits(char* p, const char* digits, int count) {
  std::memcpy(p, digits, static_cast<std::size_t>(count));
  return p + count;
}

char* PutExponentForm(char* p, const char* digits, int k, char sign, int power) {
  *p++ = digits[0];
  if (k > 1) {
    *p++ = '.';
    p = PutDigits(p, digits + 1, k - 1);
  }
  *p++ = 'E';
  *p++ = sign;
  return std::to_chars(p, p + 8, power).ptr;
}

char* PutInfinity(char* p, int n) {
  const char nines[kMostDigits] = {'9', '9', '9', '9', '9', '9', '9', '9', '9',
                                   '9', '9', '9', '9', '9', '9', '9', '9'};
  return PutExponentForm(p, nines, n, '+', 998);
}

// The digits of x rounded to the nearer n-digit number, an exact tie to even: to_chars
// rounds the exact binary value so.
void NearestDigits(double x, int n, LeadingDigits& out) {
  char text[kTextRoom];
  const auto result = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, n - 1);
  const char* const e = std::find(text, result.ptr, 'e');
  out.d[0] = text[0];
  std::memcpy(out.d + 1, text + 2, static_cast<std::size_t>(n - 1));
  out.count = n;
  out.exponent = ParseExponent(e + 1, result.ptr);
}

// The n rounded digits in the program's forms, without a sign.
char* PutDigitsForm(char* p, const LeadingDigits& v, int n) {
  int k = n;
  while (k > 1 && v.d[k - 1] == '0') --k;
  const int point = v.exponent + 1;  // x = 0.d1..dk x 10^point
  if (point > n) return PutExponentForm(p, v.d, k, '+', point - 1);
  if (k - point > n) return PutExponentForm(p, v.d, k, '-', 1 - point);
  if (point >= k) {
    p = PutDigits(p, v.d, k);
    return std::fill_n(p, point - k, '0');
  }
  if (point > 0) {
    p = PutDigits(p, v.d, point);
    *p++ = '.';
    return PutDigits(p, v.d + point, k - point);
  }
  *p++ = '.';
  p = std::fill_n(p, -point, '0');
  return PutDigits(p, v.d, k);
}

// The text of a finite nonzero value, without its sign.
char* PutMagnitude(char* p, double x, int n, bool nearest) {
  LeadingDigits v;
  if (nearest) {
    NearestDigits(x, n, v);
  } else {
    TruncatedDigits(x, n + 1, v);
    RoundToDigits(v, n);
  }
  return PutDigitsForm(p, v, n);
}

char* PutNumberText(char* p, double v, int digits, bool nearest = false) {
  const int n = std::clamp(digits, 1, kMostDigits);
  if (v == 0.0 || std::isnan(v)) {
    *p++ = '0';
    return p;
  }
  if (v < 0) *p++ = '-';
  if (std::isinf(v)) return PutInfinity(p, n);
  return PutMagnitude(p, std::fabs(v), n, nearest);
}

}  // namespace

void AppendNumberText(std::string& out, double v, int digits) {
  char text[kTextRoom];
  out.append(text, PutNumberText(text, v, digits));
}

void AppendSignedNumberText(std::string& out, double v, int digits) {
  char text[kTextRoom];
  char* p = text;
  if (!(v < 0)) *p++ = ' ';  // zero and NaN count as not negative
  out.append(text, PutNumberText(p, v, digits));
}

std::string NumberText(double v, int digits) {
  std::string out;
  AppendNumberText(out, v, digits);
  return out;
}

std::string SignedNumberText(double v, int digits) {
  std::string out;
  AppendSignedNumberText(out, v, digits);
  return out;
}

std::string NearestNumberText(double v, int digits) {
  char text[kTextRoom];
  return std::string(text, PutNumberText(text, v, digits, true));
}

void AppendSignedNearestNumberText(std::string& out, double v, int digits) {
  char text[kTextRoom];
  char* p = text;
  if (!(v < 0)) *p++ = ' ';
  out.append(text, PutNumberText(p, v, digits, true));
}

std::string SignedNearestNumberText(double v, int digits) {
  std::string out;
  AppendSignedNearestNumberText(out, v, digits);
  return out;
}

}  // namespace veltra
