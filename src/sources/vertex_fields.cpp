#include "sources/vertex_fields.h"

#include <cstdint>

#include "text/number_value.h"

namespace veltra {
namespace {

constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;
constexpr std::uint64_t kLargestExactMantissa = std::uint64_t{1} << 53;
constexpr int kMostDigits = 19;  // a mantissa of up to 19 digits fits in 64 bits

bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Appends the digits at p to the mantissa; zeros before the first significant digit are not
// kept. `scale` drops by one per digit after the point. False when there are too many digits.
bool TakeDigits(const char*& p, const char* end, bool afterPoint, std::uint64_t& mantissa,
                int& digits, int& scale, bool& any) {
  for (; p < end && IsDigit(*p); ++p) {
    any = true;
    const auto d = static_cast<std::uint64_t>(*p - '0');
    if (afterPoint) --scale;
    if (mantissa == 0 && d == 0) continue;
    if (++digits > kMostDigits) return false;
    mantissa = mantissa * 10 + d;
  }
  return true;
}

}  // namespace

bool ReadPlainDecimal(const char*& p, const char* end, double& value) {
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::uint64_t mantissa = 0;
  int digits = 0, scale = 0;
  bool any = false;
  if (!TakeDigits(p, end, false, mantissa, digits, scale, any)) return false;
  if (p < end && *p == '.' && !TakeDigits(++p, end, true, mantissa, digits, scale, any)) return false;
  if (!any) return false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negativeExponent = false;
    if (p < end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    int exponent = 0, exponentDigits = 0;
    for (; p < end && IsDigit(*p); ++p) {
      if (++exponentDigits > 4) return false;
      exponent = exponent * 10 + (*p - '0');
    }
    if (exponentDigits == 0) return false;
    scale += negativeExponent ? -exponent : exponent;
  }
  double magnitude = 0;
  if (mantissa != 0) {
    if (mantissa > kLargestExactMantissa || scale < -kLargestExactPower || scale > kLargestExactPower)
      return false;
    // Both operands are exact, so the one rounding of the product or quotient gives the
    // correctly rounded value, as NumberValue does.
    const auto m = static_cast<double>(mantissa);
    magnitude = scale >= 0 ? m * kExactPowers[scale] : m / kExactPowers[-scale];
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

double NumberValueOf(const char* begin, const char* end) {
  return NumberValue(std::string_view(begin, static_cast<std::size_t>(end - begin)));
}

bool PlainDecimalValue(std::string_view field, double& value) {
  const char* p = field.data();
  const char* const end = p + field.size();
  // The whole field must be the number: "1x", "1.2.3", "1d5" and the like are not plain.
  return ReadPlainDecimal(p, end, value) && p == end;
}

namespace {

// Field after field of the line, the way trimming, collapsing the blanks and FieldOf see it:
// each field begins after a run of blanks and runs to the next blank.
class FieldCursor {
 public:
  explicit FieldCursor(std::string_view line) : p_(line.data()), end_(line.data() + line.size()) {}

  void SkipField() {
    SkipBlanks();
    while (p_ < end_ && *p_ != ' ') ++p_;
  }

  float NextValue() {
    SkipBlanks();
    return WordValue(p_, end_, [](char c) { return c == ' '; });
  }

 private:
  void SkipBlanks() {
    while (p_ < end_ && *p_ == ' ') ++p_;
  }
  const char* p_;
  const char* end_;
};

}  // namespace

void ReadVertexFields(std::string_view line, ModelPoint& point) {
  FieldCursor fields(line);
  fields.SkipField();  // the keyword, never looked at
  point.x = fields.NextValue();
  point.y = fields.NextValue();
  point.z = fields.NextValue();
}

}  // namespace veltra
