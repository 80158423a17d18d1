#pragma once
// What the raster primitives share: exact integer division and a stepper for floor(n / d)
// along a row or column.
#include <cstdint>

#include "model/check.h"

namespace veltra::raster {

// Division rounding towards minus infinity and towards plus infinity, for d > 0.
inline std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
  std::int64_t q = n / d;
  if (n % d != 0 && n < 0) --q;
  return q;
}
inline std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return -FloorDiv(-n, d); }

// floor(n / d) for n = n0 + k * step at k = 0, 1, 2 ..., d > 0, without a division per step.
class FloorStepper {
 public:
  FloorStepper() = default;
  FloorStepper(std::int64_t n0, std::int64_t step, std::int64_t d) : d_(d) {
    VELTRA_ASSERT(d > 0);
    // A segment walked from its own end starts at 0 <= n0 < d and steps by at most d a row:
    // the quotients are then known without dividing, and most segments are such.
    if (n0 >= 0 && n0 < d) {
      q_ = 0;
      r_ = n0;
    } else {
      q_ = FloorDiv(n0, d);
      r_ = n0 - q_ * d;
    }
    if (step >= 0 && step < d) {
      stepQ_ = 0;
      stepR_ = step;
    } else if (step < 0 && step >= -d) {
      stepQ_ = -1;
      stepR_ = step + d;
    } else {
      stepQ_ = FloorDiv(step, d);
      stepR_ = step - stepQ_ * d;
    }
  }
  std::int64_t value() const { return q_; }
  void next() {
    // Without a branch: the carry comes at irregular rows and would be mispredicted.
    r_ += stepR_;
    const std::int64_t carry = r_ >= d_ ? 1 : 0;
    q_ += stepQ_ + carry;
    r_ -= carry * d_;
  }

 private:
  std::int64_t d_ = 1, q_ = 0, r_ = 0, stepQ_ = 0, stepR_ = 0;
};

}  // namespace veltra::raster
