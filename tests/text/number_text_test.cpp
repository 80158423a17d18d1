#include "text/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "text/number_value.h"

namespace veltra {
namespace {

struct TextCase {
  double value;
  const char* text;
};

void ExpectTexts(const std::vector<TextCase>& cases, int digits) {
  for (const TextCase& c : cases)
    EXPECT_EQ(NumberText(c.value, digits), c.text) << "value " << c.value << ", " << digits << " digits";
}

TEST(NumberText, ExampleTable) {
  struct Row {
    double value;
    const char* text;
    const char* signedText;
  };
  const Row rows[] = {
      {0, "0", " 0"},
      {0.5, ".5", " .5"},
      {0.02, ".02", " .02"},
      {-0.05, "-.05", "-.05"},
      {12.5, "12.5", " 12.5"},
      {40, "40", " 40"},
      {1234567, "1234567", " 1234567"},
      {12345678, "1.234568E+7", " 1.234568E+7"},
      {1e7, "1E+7", " 1E+7"},
      {0.0000012, ".0000012", " .0000012"},
      {0.00000012, "1.2E-7", " 1.2E-7"},
      {0.01234567, "1.234567E-2", " 1.234567E-2"},
      {2.5e7, "2.5E+7", " 2.5E+7"},
      {1000, "1000", " 1000"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(NumberText(r.value, 7), r.text) << r.value;
    EXPECT_EQ(SignedNumberText(r.value, 7), r.signedText) << r.value;
  }
}

TEST(NumberText, ZeroNaNAndInfinity) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ExpectTexts({{0.0, "0"}, {-0.0, "0"}, {nan, "0"}, {-nan, "0"}, {inf, "9.999999E+998"}, {-inf, "-9.999999E+998"}}, 7);
  ExpectTexts({{0.0, "0"}, {-0.0, "0"}, {nan, "0"}, {inf, "9.99999999999999E+998"}, {-inf, "-9.99999999999999E+998"}},
              15);
  EXPECT_EQ(SignedNumberText(-0.0, 7), " 0");
  EXPECT_EQ(SignedNumberText(nan, 7), " 0");
  EXPECT_EQ(SignedNumberText(inf, 7), " 9.999999E+998");
  EXPECT_EQ(SignedNumberText(-inf, 15), "-9.99999999999999E+998");
  // The evaluator reads its own texts back: infinity stays infinite.
  EXPECT_EQ(NumberValue(NumberText(inf, 7)), inf);
  EXPECT_EQ(NumberValue(NumberText(-inf, 15)), -inf);
}

// Whatever the float held, its 7-digit text is the short one, not the double's expansion.
TEST(NumberText, ValuesHeldAsFloats) {
  ExpectTexts({{0.1f, ".1"},
               {0.3f, ".3"},
               {0.7f, ".7"},
               {1.1f, "1.1"},
               {100.1f, "100.1"},
               {123.456f, "123.456"},
               {-2.75f, "-2.75"},
               {1e-5f, ".00001"},
               {1e-8f, "1E-8"},
               {0.02f, ".02"},
               {3.14159265f, "3.141593"},
               {1e10f, "1E+10"},
               {3e38f, "3E+38"},
               {16777217.0f, "1.677722E+7"}},
              7);
}

TEST(NumberText, PlainAndExponentForms) {
  ExpectTexts({{9999999, "9999999"},
               {9999999.4, "9999999"},
               {123456.75, "123456.8"},
               {1e-7, ".0000001"},
               {1.5e-7, "1.5E-7"},
               {0.0001234567, "1.234567E-4"},
               {0.000123456, "1.23456E-4"},
               {0.0001234, ".0001234"},
               {1e300, "1E+300"},
               {1e-300, "1E-300"},
               {std::numeric_limits<double>::max(), "1.797693E+308"},
               {-std::numeric_limits<double>::max(), "-1.797693E+308"},
               {std::numeric_limits<double>::denorm_min(), "4.940656E-324"},
               {2.0 / 3.0, ".6666667"},
               {1.0 / 3.0 * 1e-3, "3.333333E-4"}},
              7);
  ExpectTexts({{0, "0"},
               {-42, "-42"},
               {123456789012345, "123456789012345"},
               {999999999999999, "999999999999999"},
               {1e15, "1E+15"},
               {1234567890123456, "1.23456789012346E+15"},
               {9007199254740992, "9.00719925474099E+15"},
               {9999999.4, "9999999.4"},
               {1.5e-7, ".00000015"},
               {2.0 / 3.0, ".666666666666667"},
               {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
               {std::numeric_limits<double>::denorm_min(), "4.94065645841246E-324"}},
              15);
}

// Digit n + 1 of the exact expansion decides; an exact 5 rounds digit n to even even when
// more nonzero digits follow. Every value here is exact in binary.
TEST(NumberText, RoundingAtDigitNPlusOne) {
  ExpectTexts({{1234567.5, "1234568"},
               {1234568.5, "1234568"},
               {-1234567.5, "-1234568"},
               {1234566.50390625, "1234566"},
               {1234567.50390625, "1234568"},
               {1234567.5 - 0x1p-32, "1234567"},  // 1234567.4999999997...: a 4, not a 5
               {1234566.5 + 0x1p-32, "1234566"},
               {9999999.5, "1E+7"},
               {0.1234567499999999, ".1234567"},
               {0.1234567500000001, ".1234568"}},
              7);
  ExpectTexts({{123456789012345.5, "123456789012346"},
               {123456789012344.5, "123456789012344"},
               {123456789012344.515625, "123456789012344"},
               {123456789012345.484375, "123456789012345"},
               {999999999999999.5, "1E+15"},
               {-999999999999998.5, "-999999999999998"}},
              15);
}

TEST(NumberText, AppendingKeepsWhatWasThere) {
  std::string out = "x=";
  out.reserve(64);
  const char* const storage = out.data();
  AppendNumberText(out, -12.5, 7);
  AppendSignedNumberText(out, 3, 7);
  AppendSignedNumberText(out, -1e20, 15);
  AppendNumberText(out, std::numeric_limits<double>::infinity(), 15);
  EXPECT_EQ(out, "x=-12.5 3-1E+209.99999999999999E+998");
  EXPECT_EQ(out.data(), storage) << "appending within the reserved room moved the text";
}

// The n-digit decimal that the rule gives, from the full exact expansion of x (to_chars with
// enough digits writes every digit of a double).
std::string ReferenceDecimal(double x, int n) {
  static char text[1000];
  const auto result = std::to_chars(text, text + sizeof text, std::fabs(x), std::chars_format::scientific, 800);
  std::string digits(1, text[0]);
  const char* const e = std::strchr(text, 'e');
  const char* const rest = text + 2;
  digits.append(rest, e);
  int exponent = 0;
  std::from_chars(e[1] == '+' ? e + 2 : e + 1, result.ptr, exponent);
  const char decider = digits[n];
  digits.resize(n);
  if (decider > '5' || (decider == '5' && (digits[n - 1] - '0') % 2 == 1)) {
    int i = n - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      ++exponent;
    } else {
      ++digits[i];
    }
  }
  std::string decimal = x < 0 ? "-" : "";
  decimal.append(1, digits[0]).append(".").append(digits, 1).append("e").append(std::to_string(exponent));
  return decimal;
}

double DecimalValueOf(const std::string& decimal) {
  double v = 0;
  std::from_chars(decimal.data(), decimal.data() + decimal.size(), v);
  return v;
}

// Many values against the long exact expansion: random doubles and floats, and the doubles
// closest to decimal halves, where the quick digits could be misled by a carry. Up to 15
// digits, distinct decimals are distinct doubles, so comparing the values compares the digits.
TEST(NumberText, AgreesWithTheExactExpansion) {
  std::mt19937_64 random(20240601);
  std::vector<double> values;
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (std::isfinite(d) && d != 0) values.push_back(d);
    const auto floatBits = static_cast<std::uint32_t>(bits >> 32);
    float f;
    std::memcpy(&f, &floatBits, sizeof f);
    if (std::isfinite(f) && f != 0) values.push_back(f);
  }
  for (const int digits : {7, 15}) {
    std::vector<double> halves;
    std::uniform_int_distribution<std::int64_t> lead(1, static_cast<std::int64_t>(std::pow(10.0, digits)) - 1);
    std::uniform_int_distribution<int> power(-40, 40);
    for (int i = 0; i < 5000; ++i) {
      std::string decimal = std::to_string(lead(random));
      decimal.append("5e").append(std::to_string(power(random)));
      const double half = DecimalValueOf(decimal);
      halves.insert(halves.end(), {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)});
    }
    for (const std::vector<double>* set : {&values, &halves}) {
      int failures = 0;
      for (const double v : *set) {
        const std::string text = NumberText(v, digits);
        const std::string want = ReferenceDecimal(v, digits);
        if (NumberValue(text) != DecimalValueOf(want) && ++failures <= 5)
          ADD_FAILURE() << "value " << ReferenceDecimal(v, 17) << ": " << text << " but the rule gives " << want;
        const bool leadingZero = text.starts_with("0.") || text.starts_with("-0.");
        if (leadingZero && ++failures <= 5) ADD_FAILURE() << "zero before the point: " << text;
      }
      EXPECT_EQ(failures, 0) << digits << " digits";
    }
  }
}

}  // namespace
}  // namespace veltra
