/*
 * Checks how doubles become text under two roundings: the program's own rule in NumberText and
 * rounding to the nearest in NearestNumberText. Tables of chosen values settle the forms and edge
 * cases. ReferenceDecimal and ReferenceNearest then work out the expected digits on their own,
 * from the exact expansion that std::to_chars writes, and large random sets are compared with
 * them. Those comparisons read the text back with NumberValue, so an error in that reader would
 * show up here too. The last test writes, reads and writes again, as repeated saves do.
 */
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

// The message repeats the value through the stream's default six digits, so close neighbours such
// as 1234567.5 and 1234568.5 look alike there; the expected text tells them apart.
void ExpectTexts(const std::vector<TextCase>& cases, int digits) {
  for (const TextCase& c : cases)
    EXPECT_EQ(NumberText(c.value, digits), c.text) << "value " << c.value << ", " << digits << " digits";
}

// The signed form puts a blank where a minus would stand, so numbers written one after another
// stay apart. Neither form writes a zero before the point.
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
  // NaN and negative zero both give a plain 0 without a sign. Infinity is written as n nines with
  // the exponent 998, which is far beyond the range of a double.
  ExpectTexts({{0.0, "0"}, {-0.0, "0"}, {nan, "0"}, {-nan, "0"}, {inf, "9.999999E+998"}, {-inf, "-9.999999E+998"}}, 7);
  ExpectTexts({{0.0, "0"}, {-0.0, "0"}, {nan, "0"}, {inf, "9.99999999999999E+998"}, {-inf, "-9.99999999999999E+998"}},
              15);
  EXPECT_EQ(SignedNumberText(-0.0, 7), " 0");
  EXPECT_EQ(SignedNumberText(nan, 7), " 0");
  EXPECT_EQ(SignedNumberText(inf, 7), " 9.999999E+998");
  EXPECT_EQ(SignedNumberText(-inf, 15), "-9.99999999999999E+998");
  // The evaluator reads its own texts back: infinity stays infinite.
  EXPECT_EQ(NumberValue(NumberText(inf, 7)), inf);
  // Reading 9.99999999999999E+998 overflows to infinity again, which is what lets such a text make
  // the round trip.
  EXPECT_EQ(NumberValue(NumberText(-inf, 15)), -inf);
}

// Whatever the float held, its 7-digit text is the short one, not the double's expansion.
TEST(NumberText, ValuesHeldAsFloats) {
  // The last row is rounded twice: 16777217 does not fit a float and becomes 16777216, whose seven
  // digits are then 1.677722.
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
  // The plain form is used while the rounded number needs no more than n digits before the point
  // and no more than n after it. With n = 7, 9999999 stays plain and 1e7 does not; .0000001 has
  // seven decimals and stays plain, while 1.5e-7 would need eight.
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
  // The same limits with n = 15: 1.5e-7 now fits in the plain form as .00000015, and 1e15 is the
  // first power of ten that needs an exponent.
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
  // In 1234566.50390625 the eighth digit is 5 and the seventh an even 6, so the 6 stays although
  // more follows the 5; in 1234567.50390625 the 7 is odd and goes up. In 9999999.5 the carry runs
  // through all the nines and changes the form to 1E+7.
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
  // Doubles of this size lie 1/64 apart, so .515625 and .484375 are the direct neighbours of .5.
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
  // Room for the whole result is reserved first, so an unchanged data pointer at the end proves
  // that no append replaced the buffer.
  out.reserve(64);
  const char* const storage = out.data();
  AppendNumberText(out, -12.5, 7);
  AppendSignedNumberText(out, 3, 7);
  AppendSignedNumberText(out, -1e20, 15);
  AppendNumberText(out, std::numeric_limits<double>::infinity(), 15);
  // No separator is added: the exponent of -1E+20 runs straight into the 9 of the infinity text,
  // since the unsigned form brings no blank.
  EXPECT_EQ(out, "x=-12.5 3-1E+209.99999999999999E+998");
  EXPECT_EQ(out.data(), storage) << "appending within the reserved room moved the text";
}

// The n-digit decimal that the rule gives, from the full exact expansion of x (to_chars with
// enough digits writes every digit of a double).
std::string ReferenceDecimal(double x, int n) {
  static char text[1000];
  // A double has at most 767 significant digits, so 801 of them lose nothing, and with the point
  // and exponent they fit well within the buffer.
  const auto result = std::to_chars(text, text + sizeof text, std::fabs(x), std::chars_format::scientific, 800);
  std::string digits(1, text[0]);
  const char* const e = std::strchr(text, 'e');
  // Skips the first digit and the point, so that digits holds the bare digit string.
  const char* const rest = text + 2;
  digits.append(rest, e);
  int exponent = 0;
  // std::from_chars takes a minus but no plus sign, so a plus has to be stepped over.
  std::from_chars(e[1] == '+' ? e + 2 : e + 1, result.ptr, exponent);
  // Must be read before the cut below removes it.
  const char decider = digits[n];
  digits.resize(n);
  // Only this one digit is looked at, and whatever follows a 5 is ignored. That is the difference
  // from ReferenceNearest.
  if (decider > '5' || (decider == '5' && (digits[n - 1] - '0') % 2 == 1)) {
    int i = n - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    // All digits were nines and are now zeros. 9999999.5 becomes a 1 followed by seven zeros while
    // the exponent goes from 6 to 7; the extra zero does not change the value.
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

// Brings texts of different shape to one measure: the reference writes 1.200000e5 where the
// function under test writes 120000. It uses the standard library rather than NumberValue, so the
// expected side does not depend on the program's reader.
double DecimalValueOf(const std::string& decimal) {
  double v = 0;
  std::from_chars(decimal.data(), decimal.data() + decimal.size(), v);
  return v;
}

// Many values against the long exact expansion: random doubles and floats, and the doubles
// closest to decimal halves, where the quick digits could be misled by a carry. Up to 15
// digits, distinct decimals are distinct doubles, so comparing the values compares the digits.
TEST(NumberText, AgreesWithTheExactExpansion) {
  // The fixed seed makes a failure repeatable.
  std::mt19937_64 random(20240601);
  std::vector<double> values;
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    double d;
    // Random bits rather than random numbers, so that the values spread over the whole range of
    // exponents, tiny and huge ones included. Patterns that mean NaN or infinity are dropped.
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
      // The 5 lands directly behind the lead: with 7 digits, a lead of 1234567 and a power of 3
      // give 12345675e3, where digit 8 is the deciding 5.
      decimal.append("5e").append(std::to_string(power(random)));
      const double half = DecimalValueOf(decimal);
      // The closest double is joined by its neighbours on both sides, whose expansions may show a
      // 4 followed by nines or a 5 followed by other digits.
      halves.insert(halves.end(), {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)});
    }
    for (const std::vector<double>* set : {&values, &halves}) {
      int failures = 0;
      for (const double v : *set) {
        const std::string text = NumberText(v, digits);
        const std::string want = ReferenceDecimal(v, digits);
        // The count goes on after five messages, so one mistake in the rounding does not flood the
        // output but the total is still reported.
        if (NumberValue(text) != DecimalValueOf(want) && ++failures <= 5)
          ADD_FAILURE() << "value " << ReferenceDecimal(v, 17) << ": " << text << " but the rule gives " << want;
        // The comparison by value cannot tell 0.5 from .5, so the form is checked on the text
        // itself.
        const bool leadingZero = text.starts_with("0.") || text.starts_with("-0.");
        if (leadingZero && ++failures <= 5) ADD_FAILURE() << "zero before the point: " << text;
      }
      EXPECT_EQ(failures, 0) << digits << " digits";
    }
  }
}

// What the files hold: rounded to the nearest, so a value whose next digit is a 5 followed by
// more goes up, where the program's own rule would round to even.
TEST(NearestNumberText, EveryFollowingDigitDecides) {
  struct Row {
    double value;
    const char* nearest;
    const char* rule;  // NumberText, for comparison
  };
  // The first float row shows the two roundings part: its digits are 9.616380 followed by a 5 and
  // more. The rule keeps the even 0, which is then dropped as a trailing zero, while the nearest
  // goes up to 9.616381.
  const Row rows[] = {
      {1234566.50390625, "1234567", "1234566"},
      {1234567.5, "1234568", "1234568"},  // an exact tie goes to even, as in the rule
      {1234568.5, "1234568", "1234568"},
      {1234567.5 - 0x1p-32, "1234567", "1234567"},
      {9999999.5, "1E+7", "1E+7"},
      {static_cast<float>(0.009616381), "9.616381E-3", "9.61638E-3"},
      {static_cast<float>(0.0096163816), "9.616381E-3", "9.616381E-3"},
      {0.5, ".5", ".5"},
      {-0.05, "-.05", "-.05"},
      {12345678, "1.234568E+7", "1.234568E+7"},
      {0.00000012, "1.2E-7", "1.2E-7"},
      {0.1f, ".1", ".1"},
      {0, "0", "0"},
      {std::numeric_limits<double>::quiet_NaN(), "0", "0"},
      {-std::numeric_limits<double>::infinity(), "-9.999999E+998", "-9.999999E+998"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(NearestNumberText(r.value, 7), r.nearest) << r.value;
    EXPECT_EQ(NumberText(r.value, 7), r.rule) << r.value;
  }
  // The signed variants differ only in the leading blank, and negative zero counts as not
  // negative.
  EXPECT_EQ(SignedNearestNumberText(1000, 7), " 1000");
  EXPECT_EQ(SignedNearestNumberText(-0.0, 7), " 0");
  EXPECT_EQ(SignedNearestNumberText(-2.5, 7), "-2.5");
  std::string out = "x";
  AppendSignedNearestNumberText(out, 30, 7);
  AppendSignedNearestNumberText(out, -30, 7);
  EXPECT_EQ(out, "x 30-30");
  // whole numbers of up to 15 digits come out the same either way
  for (const double whole : {0.0, 65535.0, -2147483648.0, 999999999999999.0, 123456789012345.0})
    EXPECT_EQ(NearestNumberText(whole, 15), NumberText(whole, 15)) << whole;
}

// The n-digit decimal nearest to x, from the full exact expansion.
std::string ReferenceNearest(double x, int n) {
  static char text[1000];
  const auto result = std::to_chars(text, text + sizeof text, std::fabs(x), std::chars_format::scientific, 800);
  std::string digits(1, text[0]);
  const char* const e = std::strchr(text, 'e');
  digits.append(static_cast<const char*>(text + 2), e);
  int exponent = 0;
  std::from_chars(e[1] == '+' ? e + 2 : e + 1, result.ptr, exponent);
  // Taken before digits is shortened, because all the digits behind the cut are needed here, not
  // just the first.
  const std::string rest = digits.substr(static_cast<std::size_t>(n));
  digits.resize(static_cast<std::size_t>(n));
  // For 1234566.50390625 the rest is 50390625 and zeros: a nonzero digit follows the 5, so the
  // value lies above the half and goes up to 1234567. For 1234568.5 only zeros follow, which makes
  // it a tie, and the even 8 stays.
  const bool aboveHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
  const bool tie = rest[0] == '5' && !aboveHalf;
  if (aboveHalf || (tie && (digits.back() - '0') % 2 == 1)) {
    int i = n - 1;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      ++exponent;
    } else {
      ++digits[static_cast<std::size_t>(i)];
    }
  }
  std::string decimal = x < 0 ? "-" : "";
  decimal.append(1, digits[0]).append(".").append(digits, 1).append("e").append(std::to_string(exponent));
  return decimal;
}

// Draws until count usable floats are found, skipping zero, NaN and infinity. The generator is
// taken by reference, so the caller's later draws continue the same sequence.
std::vector<float> RandomFloats(std::mt19937& random, int count) {
  std::vector<float> floats;
  while (static_cast<int>(floats.size()) < count) {
    const auto bits = static_cast<std::uint32_t>(random());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f) && f != 0) floats.push_back(f);
  }
  return floats;
}

TEST(NearestNumberText, AgreesWithTheExactExpansion) {
  std::mt19937 random(20240915);
  int failures = 0;
  for (const float f : RandomFloats(random, 50000)) {
    // and the doubles just beside a decimal half, where only the later digits decide
    const double half = DecimalValueOf(ReferenceNearest(f, 8).substr(0, 9) + "5" + ReferenceNearest(f, 8).substr(10));
    for (const double v : {static_cast<double>(f), std::nextafter(half, 0.0), std::nextafter(half, 1e300)}) {
      const std::string text = NearestNumberText(v, 7);
      const std::string want = ReferenceNearest(v, 7);
      if (NumberValue(text) != DecimalValueOf(want) && ++failures <= 5)
        ADD_FAILURE() << "value " << ReferenceDecimal(v, 17) << ": " << text << " but the nearest is " << want;
    }
  }
  EXPECT_EQ(failures, 0);
}

// The promise of the files: a 4-byte real written, read back and written again gives the same
// text, so the first save is final - for every kind of float, and for seven-digit values as
// typed into the boxes (of which the program's own rule changed about one in 300).
TEST(NearestNumberText, FirstWriteOfAFloatIsFinal) {
  std::mt19937 random(7);
  std::vector<float> values = RandomFloats(random, 100000);
  std::uniform_int_distribution<int> digit(0, 9), power(-40, 40);
  for (int i = 0; i < 100000; ++i) {
    // The first digit is never 0: draws of 0 to 8 give 1 to 9, and a 9 gives 1 again.
    std::string typed = std::to_string(1 + digit(random) % 9) + ".";
    for (int d = 0; d < 9; ++d) typed += static_cast<char>('0' + digit(random));
    // Powers down to -40 reach below the smallest normal float, about 1.18E-38, where a float
    // holds fewer digits.
    values.push_back(static_cast<float>(NumberValue(typed + "E" + std::to_string(power(random)))));
  }
  // The limits of the type, and a place where floats are sparser than seven-digit decimals: above
  // 2^33 they lie 1024 apart, the decimals 1000. 0x1p33f is 8589934592 and writes as 8.589935E+9,
  // and that decimal reads back as the same float. The largest float is rounded down to
  // 3.402823E+38, so it stays finite when read.
  values.insert(values.end(), {std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(), 0x1p33f, 8.589935e9f});
  int failures = 0;
  for (const float v : values) {
    const std::string first = SignedNearestNumberText(v, 7);
    const auto back = static_cast<float>(NumberValue(first));
    const std::string second = SignedNearestNumberText(back, 7);
    // The texts are compared, not the floats: seven digits do not identify every float, so back
    // may differ from v and the promise still holds.
    if (first != second && ++failures <= 5) ADD_FAILURE() << ReferenceDecimal(v, 9) << ": " << first << " then " << second;
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace veltra
