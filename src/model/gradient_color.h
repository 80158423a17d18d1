#pragma once
#include <cstdint>

namespace veltra {

// Maps a key between minimum and maximum to a colour running blue, cyan, green, yellow, red
// (red in the low byte). Equal bounds give blue.
std::int32_t GradientColor(const float& value, const float& maximum, const float& minimum);

}  // namespace veltra
