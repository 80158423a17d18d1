#include "model/gradient_color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace veltra {
namespace {

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};

Rgb Split(std::int32_t colour) {
  return {colour & 255, (colour >> 8) & 255, (colour >> 16) & 255};
}

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

struct GradientCase {
  float key, maximum, minimum;
  Rgb expected;
};

TEST(GradientColor, MapsKeysAlongTheFiveAnchors) {
  const GradientCase cases[] = {
      {0.0f, 1, 0, {0, 0, 255}},     {0.125f, 1, 0, {0, 198, 255}}, {0.25f, 1, 0, {0, 255, 255}},
      {0.375f, 1, 0, {0, 255, 198}}, {0.5f, 1, 0, {0, 255, 0}},     {0.625f, 1, 0, {198, 255, 0}},
      {0.75f, 1, 0, {255, 255, 0}},  {0.875f, 1, 0, {255, 198, 0}}, {1.0f, 1, 0, {255, 0, 0}},
      // The power makes a channel move fastest just past an anchor.
      {0.01f, 1, 0, {0, 79, 255}},   {0.99f, 1, 0, {255, 79, 0}},
      // The cube's triangle centres: t = 0, 1/3, 2/3, 1 over -50..50.
      {-50.0f, 50, -50, {0, 0, 255}},
      {-50.0f / 3, 50, -50, {0, 255, 220}},
      {50.0f / 3, 50, -50, {220, 255, 0}},
      {50.0f, 50, -50, {255, 0, 0}},
  };
  for (const GradientCase& c : cases) {
    EXPECT_EQ(Split(GradientColor(c.key, c.maximum, c.minimum)), c.expected)
        << "key " << c.key << " in " << c.minimum << ".." << c.maximum;
  }
}

TEST(GradientColor, PacksRedInTheLowByte) {
  EXPECT_EQ(GradientColor(0.0f, 1.0f, 0.0f), 16711680);
  EXPECT_EQ(GradientColor(0.25f, 1.0f, 0.0f), 16776960);
  EXPECT_EQ(GradientColor(0.5f, 1.0f, 0.0f), 65280);
  EXPECT_EQ(GradientColor(0.75f, 1.0f, 0.0f), 65535);
  EXPECT_EQ(GradientColor(1.0f, 1.0f, 0.0f), 255);
}

TEST(GradientColor, KeysOffTheScaleStillGiveAColour) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const GradientCase cases[] = {
      {7.0f, 7, 7, {0, 0, 255}},     // flat model: equal bounds give blue
      {-0.5f, 1, 0, {0, 255, 0}},    // below the minimum folds back: |-0.5| = 0.5
      {2.0f, 1, 0, {255, 0, 0}},     // beyond the maximum clamps to red
      {-3.0f, 1, 0, {255, 0, 0}},    // folded beyond the maximum clamps too
      {0.0f, 0, 1, {255, 0, 0}},     // swapped bounds measure from the minimum argument
      {nan, 1, 0, {0, 0, 255}},
      {1.0f, inf, 0, {0, 0, 255}},
      {-3.0e38f, 3.0e38f, -3.0e38f, {0, 0, 255}},  // the span overflows a float, not the key
      {3.0e38f, 3.0e38f, -3.0e38f, {255, 0, 0}},
  };
  for (const GradientCase& c : cases) {
    EXPECT_EQ(Split(GradientColor(c.key, c.maximum, c.minimum)), c.expected)
        << "key " << c.key << " in " << c.minimum << ".." << c.maximum;
  }
}

}  // namespace
}  // namespace veltra
