#pragma once
// Bounds of values gathered in chunks on several threads, merged so that they equal the
// bounds of one pass in order: the bounds start at the first item's value and only a
// comparison that succeeds moves them. A NaN first value holds a bound for good; a NaN
// later on is passed over.
#include <cmath>

namespace veltra {

// The range of the values of one chunk that are numbers.
struct ValueRange {
  bool any = false;
  float max = 0, min = 0;
  void Add(float v) {
    if (std::isnan(v)) return;
    if (!any) {
      any = true;
      max = min = v;
      return;
    }
    if (max < v) max = v;
    if (min > v) min = v;
  }
};

// Widens bounds that started at the first item's value by a chunk's range.
inline void Widen(float& max, float& min, const ValueRange& r) {
  if (!r.any) return;
  if (max < r.max) max = r.max;
  if (min > r.min) min = r.min;
}

}  // namespace veltra
