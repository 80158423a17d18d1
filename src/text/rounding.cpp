/*
 * Rounds doubles with nearbyint, narrowing to 32 bits only after the NaN and range checks.
 */
#include "text/rounding.h"

#include <cmath>
#include <limits>

namespace veltra {

double RoundHalfEven(double v) { return std::nearbyint(v); }  // default mode: ties to even

std::int32_t RoundToInt32(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);
  // Clamping comes before the cast, which is undefined for a value out of range.
  if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

}  // namespace veltra
