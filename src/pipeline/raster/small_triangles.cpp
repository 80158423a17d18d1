#include "pipeline/raster/small_triangles.h"

#include <array>

#include "pipeline/raster/raster_fill.h"
#include "pipeline/raster/raster_segments.h"

namespace veltra {
namespace {

constexpr std::size_t kPlacings = 4096;  // 16 places for each of three corners

// Collects the pixels of the box a primitive covers as bits.
struct MaskSink {
  std::uint16_t bits = 0;
  void Dot(std::int64_t y, std::int64_t x) { bits = static_cast<std::uint16_t>(bits | 1u << (x + kSmallBox * y)); }
  void Span(std::int64_t y, std::int64_t x0, std::int64_t x1) {
    for (std::int64_t x = x0; x <= x1; ++x) Dot(y, x);
  }
  void Quad(std::int64_t y, std::int64_t x, PixelLanes inside) {
    for (int k = 0; k < 4; ++k)
      if (inside[k] != 0) Dot(y, x + k);
  }
};

std::array<SmallTriangleMasks, kPlacings> MakeTable() {
  std::array<SmallTriangleMasks, kPlacings> table{};
  // The box as a target: no pixel of it is cut, so the masks are the unclipped pixels.
  const PixelTarget box{nullptr, kSmallBox, 0, 0, kSmallBox, kSmallBox};
  for (std::size_t i = 0; i < kPlacings; ++i) {
    PixelPoint v[3];
    for (std::size_t k = 0; k < 3; ++k) {
      const std::size_t place = (i >> (4 * k)) & 15u;
      v[k] = {static_cast<std::int64_t>(place % kSmallBox), static_cast<std::int64_t>(place / kSmallBox)};
    }
    MaskSink outline, fill;
    CoverOutline(box, v, 3, outline);
    CoverConvex(box, v, 3, fill);
    table[i] = {outline.bits, static_cast<std::uint16_t>(fill.bits & ~outline.bits)};
  }
  return table;
}

}  // namespace

const SmallTriangleMasks* SmallTriangleTable() {
  static const std::array<SmallTriangleMasks, kPlacings> table = MakeTable();
  return table.data();
}

}  // namespace veltra
