/*
 * Checks how the start of a text is read as a double: decimal numbers, exponents with E or D, and
 * whole numbers in other bases after an ampersand. Reading never reports an error in these cases;
 * it takes the longest part that fits and gives 0 if there is none. Tables cover the accepted
 * forms and stopping points, long digit strings test the rounding, and random texts are compared
 * with std::from_chars. The last test makes sure that the end of the view is respected.
 */
#include "text/number_value.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace veltra {
namespace {

struct ValueCase {
  std::string text;
  double value;
};

void ExpectValues(const std::vector<ValueCase>& cases) {
  for (const ValueCase& c : cases) {
    const double got = NumberValue(c.text);
    EXPECT_EQ(got, c.value) << "text \"" << c.text << "\"";
    // Since -0.0 equals 0.0, the comparison above would miss a lost sign. It matters for
    // "-1e-400", which shrinks to negative zero, and for "-", which has no digits and gives a
    // positive one.
    EXPECT_EQ(std::signbit(got), std::signbit(c.value)) << "sign of \"" << c.text << "\"";
  }
}

TEST(NumberValue, DecimalForms) {
  // Exponents too long for an integer type must neither wrap around nor turn a zero into something
  // else: with twenty nines, 1e+ gives infinity and 0e still gives 0.
  ExpectValues({
      {"0", 0.0},
      {"42", 42.0},
      {"+42", 42.0},
      {"-42", -42.0},
      {"12.5", 12.5},
      {".5", 0.5},
      {"-.05", -0.05},
      {"5.", 5.0},
      {"007", 7.0},
      {"1.5e+01", 15.0},
      {"1.5E1", 15.0},
      {"2.5E+7", 2.5e7},
      {"25e-1", 2.5},
      {"1D3", 1000.0},
      {"1d-3", 0.001},
      {"-2.5D+2", -250.0},
      {"1.234567E-2", 0.01234567},
      {"9.999999E+998", std::numeric_limits<double>::infinity()},
      {"-9.999999E+998", -std::numeric_limits<double>::infinity()},
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"4.9e-324", 4.9e-324},
      {"1e+99999999999999999999", std::numeric_limits<double>::infinity()},
      {"0e99999999999999999999", 0.0},
      {"1.7976931348623157e308", 1.7976931348623157e308},
  });
}

TEST(NumberValue, LeadingCharacters) {
  ExpectValues({
      {"  -3.5xyz", -3.5},
      {"\t7", 7.0},
      {"\n\t 8", 8.0},
      {"\r9", 0.0},  // a carriage return is not skipped
      {"x1", 0.0},
      {"", 0.0},
      {"   ", 0.0},
  });
}

TEST(NumberValue, StopsAtTheFirstCharacterThatDoesNotFit) {
  // An exponent letter counts only if digits follow it, directly or after a sign, so "3e+" is 3.
  // The exponent is a whole number: "2.5e3.5" is read as 2.5e3 and ends at the second point.
  ExpectValues({
      {"5 3", 5.0},
      {"1.2.3", 1.2},
      {"3e", 3.0},
      {"3e+", 3.0},
      {"3e-x", 3.0},
      {"3E 5", 3.0},
      {"3d", 3.0},
      {"2.5e3.5", 2500.0},
      {"1,5", 1.0},
      {"--1", 0.0},
      {"+-1", 0.0},
      {"- 1", 0.0},
      {"12abc", 12.0},
      {"1e5e5", 1e5},
      {"7inf", 7.0},
      {"0x10", 0.0},
  });
}

TEST(NumberValue, TextsWithoutDigitsAreZero) {
  ExpectValues({
      {"abc", 0.0}, {".", 0.0}, {"-", 0.0}, {"+.", 0.0}, {"-.e5", 0.0},
      {"e5", 0.0},  {"inf", 0.0}, {"nan", 0.0}, {"-inf", 0.0},
  });
}

TEST(NumberValue, OtherBases) {
  // An ampersand without a letter means octal, as O and Q do: "&17" is 8 + 7 = 15, and "&18" ends
  // before the 8 and gives 1. Large hexadecimal values stay positive, and sixteen F digits round
  // to 2^64, the same double as the row after it. A sign on either side of the prefix gives 0.
  ExpectValues({
      {"&HFF", 255.0},
      {"&hff", 255.0},
      {"&H7fFf", 32767.0},
      {"&B1011", 11.0},
      {"&b102", 2.0},
      {"&O17", 15.0},
      {"&o17", 15.0},
      {"&Q17", 15.0},
      {"&q789", 7.0},
      {"&17", 15.0},
      {"&18", 1.0},
      {"  &H10 ", 16.0},
      {"&HG", 0.0},
      {"&H", 0.0},
      {"&", 0.0},
      {"&X1", 0.0},
      {"&H-1", 0.0},
      {"-&H1", 0.0},
      {"&HFFFFFFFFFFFFFFFF", 18446744073709551615.0},
      {"&H10000000000000000", 18446744073709551616.0},
  });
}

// Joined with append: GCC 12 warns falsely about operator+ on strings at -O3.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const std::string_view part : parts) out.append(part);
  return out;
}

// Long digit strings round correctly and never overflow anything on the way.
TEST(NumberValue, LongDigitStrings) {
  const std::string manyOnes(5000, '1');
  EXPECT_EQ(NumberValue(Join({"&B", manyOnes})), std::numeric_limits<double>::infinity());
  // 200 F digits are 2^800 - 1, which rounds up to 2^800; 300 of them pass the largest double.
  // Leading zeros, as in the line after those, must not count towards the size.
  EXPECT_EQ(NumberValue(Join({"&H", std::string(200, 'F')})), std::ldexp(1.0, 800));
  EXPECT_EQ(NumberValue(Join({"&H", std::string(300, 'F')})), std::numeric_limits<double>::infinity());
  EXPECT_EQ(NumberValue(Join({"&H", std::string(300, '0'), "1F"})), 31.0);
  // 2^53 + 1 sits halfway between two doubles: the bits after it decide.
  EXPECT_EQ(NumberValue("&H20000000000001"), 9007199254740992.0);
  EXPECT_EQ(NumberValue("&H200000000000010"), 144115188075855872.0);
  // These two texts differ only in the last digit. The first is just above the halfway point and
  // goes up to 2^53 + 2, scaled by 2^80; the second is an exact tie and goes to the even 2^53.
  EXPECT_EQ(NumberValue("&H2000000000000100000000000000000001"), std::ldexp(9007199254740994.0, 80));
  EXPECT_EQ(NumberValue("&H2000000000000100000000000000000000"), std::ldexp(9007199254740992.0, 80));

  EXPECT_EQ(NumberValue(Join({"1", std::string(400, '0')})), std::numeric_limits<double>::infinity());
  EXPECT_EQ(NumberValue(Join({"0.", std::string(400, '0'), "1"})), 0.0);
  EXPECT_EQ(NumberValue(Join({std::string(1000, '0'), "25"})), 25.0);
  // The digits alone stand for 1E-321, where a double has little precision left. The exponent has
  // to be applied before rounding for the result to be exactly 1.
  EXPECT_EQ(NumberValue(Join({".", std::string(320, '0'), "1e321"})), 1.0);
  // Exactly halfway between 1 and the next double, then a 1 far behind: rounds up.
  const std::string half = "1.00000000000000011102230246251565404236316680908203125";
  EXPECT_EQ(NumberValue(half), 1.0);
  EXPECT_EQ(NumberValue(Join({half, std::string(600, '0'), "1"})), std::nextafter(1.0, 2.0));
  EXPECT_EQ(NumberValue(Join({half, std::string(600, '0'), "1D0"})), std::nextafter(1.0, 2.0));
}

// Random decimal texts of every shape against the standard library's correctly rounded
// conversion of the same text.
TEST(NumberValue, AgreesWithFromChars) {
  std::mt19937 random(4711);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  int failures = 0;
  for (int i = 0; i < 50000; ++i) {
    std::string text;
    const bool shortText = pick(0, 2) > 0;  // most texts the program meets are short
    const int intDigits = pick(0, shortText ? 8 : 25), fractionDigits = pick(0, shortText ? 8 : 25);
    // Three times out of four the first digit is at least 1; the rest may start with a zero, so
    // leading zeros are covered too.
    for (int d = 0; d < intDigits; ++d) text += static_cast<char>('0' + pick(d == 0 && pick(0, 3) ? 1 : 0, 9));
    if (fractionDigits > 0 || pick(0, 1)) text += '.';
    for (int d = 0; d < fractionDigits; ++d) text += static_cast<char>('0' + pick(0, 9));
    // Without this the text could be empty or a lone point, which std::from_chars rejects.
    if (intDigits + fractionDigits == 0) text += '7';
    std::string reference = text;
    if (pick(0, 2) > 0) {
      const int exponent = shortText ? pick(-30, 30) : pick(-340, 340);
      const char letter = "EeDd"[pick(0, 3)];
      text += letter;
      // std::from_chars does not know D as an exponent letter, so the reference gets an e while
      // the text keeps its own letter.
      reference += 'e';
      const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
      const std::string sign = exponent < 0 ? "-" : (pick(0, 1) ? "+" : "");
      text += sign + digits;
      reference += sign + digits;
    }
    double want = 0;
    const auto result = std::from_chars(reference.data(), reference.data() + reference.size(), want);
    // On a range error std::from_chars leaves want unchanged, so there is nothing to compare with.
    if (result.ec != std::errc{}) continue;  // beyond the range of a double: covered above
    if (NumberValue(text) != want && ++failures <= 5) ADD_FAILURE() << text << " reads as " << NumberValue(text);
    if (NumberValue("-" + text) != -want && ++failures <= 5) ADD_FAILURE() << "-" << text;
  }
  EXPECT_EQ(failures, 0);
}

TEST(NumberValue, DoesNotReadPastTheView) {
  // The characters behind each view go on fitting the number, so a reader that looked for a
  // terminating zero would return 12345 instead of 12, or 255 instead of 15.
  const std::string text = "12345";
  EXPECT_EQ(NumberValue(std::string_view(text).substr(0, 2)), 12.0);
  const std::string withExponent = "1e55";
  EXPECT_EQ(NumberValue(std::string_view(withExponent).substr(0, 3)), 1e5);
  const std::string based = "&HFF";
  EXPECT_EQ(NumberValue(std::string_view(based).substr(0, 3)), 15.0);
  EXPECT_EQ(NumberValue(std::string_view(based).substr(0, 1)), 0.0);
}

}  // namespace
}  // namespace veltra
