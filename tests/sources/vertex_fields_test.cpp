// The quick conversion of vertex fields must read every field exactly as NumberValue does;
// it only decides which fields it may convert itself.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "sources/vertex_fields.h"
#include "text/blanks.h"
#include "text/number_value.h"

namespace veltra {
namespace {

// Compares the quick number conversion with NumberValue, first on a table that also fixes which
// fields it must take or decline, then on random fields, and last through ReadVertexFields on
// whole lines. Results are compared as bit patterns, because == would let 0 and -0 pass as equal
// and would fail two identical NaNs.
std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }
std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

TEST(PlainDecimalValue, AgreesWithNumberValueOrDeclines) {
  struct Case {
    std::string field;
    bool plain;  // converted without NumberValue
  };
  // The limits keep the result exact to one rounding: digits up to 2^53 and powers of ten up to
  // 10^22 are exact doubles. "1.234560e+01" is 1234560 / 10^5, whereas "3.4028235e38" needs 10^31
  // and is declined. Leading zeros do not count as digits.
  const std::vector<Case> cases = {
      {"1.234560e+01", true},  {"-5.000000e+01", true}, {"0.000000e+00", true},
      {"-0", true},            {"+.5", true},           {"5.", true},
      {"0.1", true},           {"3.4028235e38", false},  {"7e-3", true},
      {"1E22", true},          {"000000000000000000000000001.5", true},
      {"0.00000000000000000000000000001", false},  // scale beyond 10^-22
      {"9007199254740993", false},                 // mantissa above 2^53
      {"12345678901234567890", false},             // twenty digits
      {"1e23", false},         {"1e400", false},       {"1e-400", false},
      {"1d5", false},          {"1D5", false},          {"&H10", false},
      {"1x", false},           {"1.2.3", false},        {"1e", false},
      {"1e+", false},          {"\t7", false},          {"", false},
      {"-", false},            {".", false},            {"e5", false},
      {"--1", false},          {"1e12345", false},      {"nan", false},
  };
  for (const Case& c : cases) {
    // None of the fields reads as -123, so a conversion that reports success without storing a
    // value is caught.
    double value = -123;
    EXPECT_EQ(PlainDecimalValue(c.field, value), c.plain) << c.field;
    if (c.plain) {
      EXPECT_EQ(Bits(value), Bits(NumberValue(c.field))) << c.field;
    }
  }
}

std::string RandomField(std::mt19937& random) {
  static const char pieces[] = "0123456789000..--++eEdD\tx&H";
  // The - 2 leaves out the terminating zero. No piece is a blank, so a field cannot fall apart
  // into two when it is put into a line.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof pieces - 2), length(0, 26);
  std::string field;
  for (std::size_t n = length(random); n > 0; --n) field += pieces[pick(random)];
  return field;
}

std::string RandomNumber(std::mt19937& random) {
  // Up to 24 digits and exponents from -40 to 40 land on both sides of the 2^53 and 10^22 limits.
  std::uniform_int_distribution<int> digit(0, 9), count(0, 12), exponent(-40, 40), coin(0, 3);
  std::string s;
  if (coin(random) == 0) s.push_back(coin(random) == 0 ? '+' : '-');
  for (int n = count(random); n > 0; --n) s += static_cast<char>('0' + digit(random));
  if (coin(random) != 0) s += '.';
  for (int n = count(random); n > 0; --n) s += static_cast<char>('0' + digit(random));
  if (coin(random) != 0) {
    s.push_back(coin(random) == 0 ? 'E' : 'e');
    s.append(std::to_string(exponent(random)));
  }
  return s;
}

TEST(PlainDecimalValue, AgreesOnRandomFields) {
  std::mt19937 random(3);
  for (int round = 0; round < 200000; ++round) {
    const std::string field = round % 2 == 0 ? RandomField(random) : RandomNumber(random);
    double value;
    // value is read only after success. A declined field passes here, since declining is allowed.
    if (PlainDecimalValue(field, value)) {
      ASSERT_EQ(Bits(value), Bits(NumberValue(field))) << field;
    }
  }
}

TEST(ReadVertexFields, ReadsLikeTrimCollapseAndFieldOf) {
  std::mt19937 random(4);
  std::uniform_int_distribution<int> blanks(0, 3), kind(0, 5);
  for (int round = 0; round < 20000; ++round) {
    std::string line(static_cast<std::size_t>(blanks(random)), ' ');
    for (int f = 0; f < 5; ++f) {
      line += kind(random) == 0 ? RandomField(random) : RandomNumber(random);
      // Zero blanks or a run of tabs glue neighbouring fields together, so some lines end up with
      // fewer than four fields and the missing ones must agree too.
      line += std::string(static_cast<std::size_t>(blanks(random)), kind(random) == 0 ? '\t' : ' ');
    }
    // The reference takes the slow way: trim, collapse, then pick fields 2 to 4 by number.
    const std::string prepared = CollapseBlanks(TrimBlanks(line));
    ModelPoint point;
    ReadVertexFields(line, point);
    ASSERT_EQ(Bits(point.x), Bits(static_cast<float>(NumberValue(FieldOf(prepared, 2))))) << line;
    ASSERT_EQ(Bits(point.y), Bits(static_cast<float>(NumberValue(FieldOf(prepared, 3))))) << line;
    ASSERT_EQ(Bits(point.z), Bits(static_cast<float>(NumberValue(FieldOf(prepared, 4))))) << line;
  }
}

}  // namespace
}  // namespace veltra
