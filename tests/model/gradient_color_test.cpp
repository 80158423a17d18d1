#include "model/gradient_color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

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

// The colour straight from its definition, one power per channel.
std::int32_t DefinedColour(float t) {
  auto channel = [](double f) {
    const double v = f <= 0 ? 0.0 : 255.0 * std::pow(f, static_cast<double>(0.365f));
    return static_cast<std::int32_t>(std::nearbyint(v));
  };
  const double td = t;
  if (t < 0.25f) return 256 * channel(4 * td) + 65536 * 255;
  if (t < 0.5f) return 256 * 255 + 65536 * channel(1 - 4 * (td - 0.25));
  if (t < 0.75f) return channel(4 * (td - 0.5)) + 256 * 255;
  return 255 + 256 * channel(1 - 4 * (td - 0.75));
}

// Large models take the colours from a table of the channel's steps; it must agree with the
// definition everywhere, above all at the keys where a channel steps.
TEST(GradientColor, AgreesWithItsDefinitionAtEveryStep) {
  std::vector<float> keys;
  for (int c = 1; c <= 255; ++c) {
    const double f = std::pow((c - 0.5) / 255.0, 1.0 / static_cast<double>(0.365f));
    for (double t : {f / 4, 0.25 + (1 - f) / 4, 0.5 + f / 4, 0.75 + (1 - f) / 4}) {
      float k = static_cast<float>(t);
      for (int i = 0; i < 8; ++i) k = std::nextafter(k, 0.0f);
      for (int i = 0; i < 17; ++i, k = std::nextafter(k, 1.0f)) keys.push_back(k);
    }
  }
  std::uint32_t seed = 7;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    keys.push_back(static_cast<float>(seed >> 8) / static_cast<float>(1u << 24));
  }
  for (float k = 1e-30f; k < 1e-3f; k *= 3) keys.push_back(k);
  int wrong = 0;
  for (float k : keys) {
    const std::int32_t got = GradientColor(k, 1.0f, 0.0f);
    if (got != DefinedColour(k) && ++wrong <= 10)
      ADD_FAILURE() << "key " << k << ": " << Split(got) << " against "
                    << Split(DefinedColour(k));
  }
  EXPECT_EQ(wrong, 0);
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
