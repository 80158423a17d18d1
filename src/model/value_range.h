#pragma once
// Bounds of values gathered in chunks on several threads, merged so that they equal the
// bounds of one pass in order: the bounds start at the first value that is a finite number
// and only a comparison that succeeds moves them. NaN and the infinities are passed over:
// they have no place on the scale the bounds make.
#include <cmath>

namespace veltra {

// The range of the values of one chunk that are finite numbers.
struct ValueRange {
  bool any = false;
  float max = 0, min = 0;
  void Add(float v) {
    if (!std::isfinite(v)) return;
    if (!any) {
      any = true;
      max = min = v;
      return;
    }
    if (max < v) max = v;
    if (min > v) min = v;
  }
};

// Widens bounds that started at the first finite value by a later chunk's range.
inline void Widen(float& max, float& min, const ValueRange& r) {
  if (!r.any) return;
  if (max < r.max) max = r.max;
  if (min > r.min) min = r.min;
}

}  // namespace veltra
