#include "model/gradient_color.h"

#include <cmath>

#include "text/rounding.h"

namespace veltra {
namespace {

constexpr float kGamma = 0.365f;

// 255 * fraction^gamma to the nearest whole number, clamped to a channel. The power makes a
// channel change fastest where its fraction leaves the anchor.
std::int32_t Channel(double fraction) {
  const double level = fraction <= 0 ? 0.0 : 255.0 * std::pow(fraction, static_cast<double>(kGamma));
  const std::int32_t c = RoundToInt32(level);
  return c < 0 ? 0 : (c > 255 ? 255 : c);
}

float NormalisedKey(float value, float maximum, float minimum) {
  if (maximum == minimum) return 0;
  const double t = std::fabs((static_cast<double>(value) - minimum) /
                             (static_cast<double>(maximum) - minimum));
  float key = static_cast<float>(t);
  if (key > 1) key = 1;
  if (key < 0) key = 0;
  // A key of NaN (a NaN coordinate, or infinite bounds) has no place on the scale; it takes
  // the colour of the minimum rather than an arbitrary one.
  if (std::isnan(key)) key = 0;
  return key;
}

}  // namespace

std::int32_t GradientColor(const float& value, const float& maximum, const float& minimum) {
  const float t = NormalisedKey(value, maximum, minimum);
  const double td = t;
  std::int32_t red = 0, green = 0, blue = 0;
  if (t < 0.25f) {
    green = Channel(4 * td);
    blue = 255;
  } else if (t < 0.5f) {
    green = 255;
    blue = Channel(1 - 4 * (td - 0.25));
  } else if (t < 0.75f) {
    red = Channel(4 * (td - 0.5));
    green = 255;
  } else {
    red = 255;
    green = Channel(1 - 4 * (td - 0.75));
  }
  return red + 256 * green + 65536 * blue;
}

}  // namespace veltra
