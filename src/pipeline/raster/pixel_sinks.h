#pragma once
// Where a primitive's pixels go. The coverage functions (CoverConvex in raster_fill.h,
// CoverSegment in raster_segments.h, CoverEllipse and CoverDisc in raster_ellipses.h) decide
// which pixels a primitive sets, always inside the target and each pixel of one part once,
// and hand them to a sink:
//   sink.Dot(y, x)            pixel x of row y
//   sink.Span(y, x0, x1)      pixels x0..x1 of row y, x0 <= x1
//   sink.Quad(y, x, inside)   those of pixels x..x+3 of row y whose lane of inside is -1
// PixelStore writes one colour, which is how each primitive draws on its own; the reverse
// painting of whole frames (band_cover.h) takes the same coverage through another sink, and so
// can anything else that needs a primitive's pixels, such as a depth test.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pipeline/raster/raster_primitives.h"

namespace veltra {

using PixelLanes = std::int32_t __attribute__((vector_size(16)));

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

struct PixelStore {
  std::uint32_t* pixels;
  std::int64_t stride;
  std::uint32_t pixel;

  PixelStore(const PixelTarget& t, std::uint32_t p) : pixels(t.pixels), stride(t.stride), pixel(p) {}
  void Dot(std::int64_t y, std::int64_t x) const { pixels[y * stride + x] = pixel; }
  void Span(std::int64_t y, std::int64_t x0, std::int64_t x1) const {
    FillRun(pixels + y * stride, x0, x1, pixel);
  }
  void Quad(std::int64_t y, std::int64_t x, PixelLanes inside) const {
    std::uint32_t* at = pixels + y * stride + x;
    PixelLanes old;
    std::memcpy(&old, at, sizeof old);
    const PixelLanes paint = PixelLanes{} + static_cast<std::int32_t>(pixel);
    const PixelLanes now = (paint & inside) | (old & ~inside);
    std::memcpy(at, &now, sizeof now);
  }
};

}  // namespace veltra
