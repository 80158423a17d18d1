/*
 * Holds two small text helpers to written-out expectations: rounding a double to a whole number
 * with ties going to the even one, and changing letter case for ASCII letters only. The rounding
 * table also fixes the results outside the int32 range, at the infinities and at NaN. The case
 * tests move from one mixed sample to all 256 byte values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "text/ascii_case.h"
#include "text/rounding.h"

namespace veltra {
namespace {

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    std::int32_t whole;
  };
  // 2.5 gives 2 but 3.5 gives 4, so rounding halves always up or away from zero fails here. 3e9
  // lies above 2147483647 and must stop at that limit, because a plain cast of such a value is
  // undefined.
  const Case cases[] = {
      {2.5, 2},   {3.5, 4},   {-2.5, -2},  {-3.5, -4}, {0.5, 0}, {-0.5, 0}, {1.5, 2},
      {2.4999999, 2}, {2.5000001, 3}, {-7.6, -8}, {0, 0},
      {3e9, std::numeric_limits<std::int32_t>::max()},
      {-3e9, std::numeric_limits<std::int32_t>::min()},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()},
      {-std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::min()},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundToInt32(c.value), c.whole) << c.value;
  EXPECT_EQ(RoundHalfEven(2.5), 2.0);
  EXPECT_EQ(RoundHalfEven(-3.5), -4.0);
  EXPECT_EQ(RoundHalfEven(1e300), 1e300);
}

TEST(AsciiCase, OnlyAsciiLettersChange) {
  // The characters @ [ ` { are the direct neighbours of A, Z, a and z, so a range test off by one
  // shows up here.
  const std::string mixed = "Sin(x) + &hFf @[`{ \xe4\xc4\xff";
  EXPECT_EQ(ToUpperAscii(mixed), "SIN(X) + &HFF @[`{ \xe4\xc4\xff");
  EXPECT_EQ(ToLowerAscii(mixed), "sin(x) + &hff @[`{ \xe4\xc4\xff");
  std::string inPlace = "aZ";
  ToUpperAsciiInPlace(inPlace);
  EXPECT_EQ(inPlace, "AZ");
  ToLowerAsciiInPlace(inPlace);
  EXPECT_EQ(inPlace, "az");
}

// Every byte: the 26 letters of each case, written out, change to their other case, both ends
// of the alphabet included; the 204 other bytes stay as they are.
TEST(AsciiCase, EveryLetterFromAToZAndNoOtherByte) {
  const std::string lower = "abcdefghijklmnopqrstuvwxyz";
  const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  EXPECT_EQ(ToUpperAscii(lower), upper);
  EXPECT_EQ(ToLowerAscii(upper), lower);
  EXPECT_EQ(ToUpperAscii(upper), upper);
  EXPECT_EQ(ToLowerAscii(lower), lower);
  for (int b = 0; b < 256; ++b) {
    // The count constructor keeps byte 0 as a string of length one.
    const std::string byte(1, static_cast<char>(b));
    if (lower.find(byte) != std::string::npos || upper.find(byte) != std::string::npos) continue;
    EXPECT_EQ(ToUpperAscii(byte), byte) << "byte " << b;
    EXPECT_EQ(ToLowerAscii(byte), byte) << "byte " << b;
  }
}

}  // namespace
}  // namespace veltra
