#pragma once
// What the raster primitives share: exact integer division, row runs, and a stepper for
// floor(n / d) along a row or column. Internal to the primitives' files.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "model/check.h"
#include "pipeline/raster_primitives.h"

namespace veltra::raster {

// Division rounding towards minus infinity and towards plus infinity, for d > 0.
inline std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
  std::int64_t q = n / d;
  if (n % d != 0 && n < 0) --q;
  return q;
}
inline std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return -FloorDiv(-n, d); }

// Pixels first..last of a row. Short runs, the usual case, are plain stores: the block
// store that std::fill becomes costs more to start than a few pixels take.
inline void FillRun(std::uint32_t* row, std::int64_t first, std::int64_t last,
                    std::uint32_t pixel) {
  std::uint32_t* p = row + first;
  std::int64_t n = last - first + 1;
  if (n >= 256) {
    std::fill(p, p + n, pixel);
    return;
  }
  const std::uint32_t four[4] = {pixel, pixel, pixel, pixel};
  for (; n >= 4; n -= 4, p += 4) {
    std::memcpy(p, four, sizeof four);
    asm("" ::: "memory");  // keeps the loop a loop of stores
  }
  for (; n > 0; --n) *p++ = pixel;
}

// Pixels xl..xr of row y, cut to the target's columns; the row lies within the target.
inline void FillRow(const PixelTarget& t, std::int64_t y, std::int64_t xl, std::int64_t xr,
                    std::uint32_t pixel) {
  VELTRA_ASSERT(y >= t.y0 && y < t.y1);
  xl = std::max<std::int64_t>(xl, t.x0);
  xr = std::min<std::int64_t>(xr, t.x1 - 1);
  if (xl > xr) return;
  FillRun(t.pixels + y * t.stride, xl, xr, pixel);
}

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
