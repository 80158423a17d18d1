#include "model/gradient_color.h"

#include <array>
#include <cmath>

#include "text/rounding.h"

namespace veltra {
namespace {

constexpr float kGamma = 0.365f;

// 255 * fraction^gamma to the nearest whole number, clamped to a channel. The power makes a
// channel change fastest where its fraction leaves the anchor.
std::int32_t ExactChannel(double fraction) {
  const double level =
      fraction <= 0 ? 0.0 : 255.0 * std::pow(fraction, static_cast<double>(kGamma));
  const std::int32_t c = RoundToInt32(level);
  return c < 0 ? 0 : (c > 255 ? 255 : c);
}

// ExactChannel costs a power function, too slow for the millions of colours of a large model.
// The channel only steps where the fraction crosses one of 255 thresholds, so a lookup finds
// the step; a fraction within a hair of a threshold, where the lookup might disagree with the
// power by a rounding, is left to ExactChannel. Both give the same channel everywhere.
class ChannelTable {
 public:
  ChannelTable() {
    for (int c = 1; c <= 255; ++c) {
      threshold_[c] = std::pow((c - 0.5) / 255.0, 1.0 / static_cast<double>(kGamma));
    }
    threshold_[256] = 2;  // past every fraction
    int c = 0;
    for (std::size_t b = 0; b < kBuckets; ++b) {
      const double start = static_cast<double>(b) / kBuckets;
      while (c < 255 && threshold_[c + 1] <= start) ++c;
      below_[b] = static_cast<std::uint8_t>(c);
    }
  }

  std::int32_t operator()(double fraction) const {
    if (!(fraction > 0 && fraction < 1)) return ExactChannel(fraction);
    int c = below_[static_cast<std::size_t>(fraction * kBuckets)];
    while (fraction >= threshold_[c + 1]) ++c;  // threshold_[256] stops the walk
    if (Near(fraction, threshold_[c]) || Near(fraction, threshold_[c + 1]))
      return ExactChannel(fraction);
    return c;
  }

 private:
  static constexpr std::size_t kBuckets = 4096;
  static bool Near(double f, double threshold) {
    return std::fabs(f - threshold) <= 1e-9 * threshold;
  }
  std::array<double, 257> threshold_{};  // [c]: the least fraction whose channel is c
  std::array<std::uint8_t, kBuckets> below_{};  // channel at the start of each bucket
};

std::int32_t Channel(double fraction) {
  static const ChannelTable table;
  return table(fraction);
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
