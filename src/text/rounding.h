#pragma once
#include <cstdint>

namespace veltra {

// To the nearest whole number, an exact half to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double v);
// RoundHalfEven as a 32-bit integer: beyond the range clamps to the nearest end, NaN gives 0.
std::int32_t RoundToInt32(double v);

}  // namespace veltra
