#pragma once
// A band of the picture painted in reverse drawing order. Every primitive is opaque, so the
// picture is the same when the last primitive goes first and each pixel keeps the first
// colour that reaches it (a triangle's outline then goes before its fill). A pixel still 0 is
// unpainted: every colour a primitive paints has 0xff in its top byte. Per tile of 8 x 8
// pixels the band counts the pixels still unpainted, so a primitive whose box lies in tiles
// already painted through is skipped before any set-up.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/check.h"
#include "pipeline/raster/pixel_sinks.h"
#include "pipeline/raster/raster_primitives.h"

namespace veltra {

class BandCover {
 public:
  static constexpr int kTileShift = 3;

  // The band's pixels := 0 (unpainted), and every tile's count := its pixels in the band.
  void Begin(const PixelTarget& band);
  // Every pixel still unpainted := back, the background.
  void Finish(std::uint32_t back) const;

  const PixelTarget& Band() const { return band_; }
  // True when the band's part of the box (x0 <= x1, y0 <= y1, within the band) is painted.
  bool Hidden(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const {
    const std::int64_t ty1 = (y1 - band_.y0) >> kTileShift, tx1 = x1 >> kTileShift;
    for (std::int64_t ty = (y0 - band_.y0) >> kTileShift; ty <= ty1; ++ty)
      for (std::int64_t tx = x0 >> kTileShift; tx <= tx1; ++tx)
        if (unpainted_[Tile(ty, tx)] != 0) return false;
    return true;
  }
  // True when no pixel of the band is left to paint.
  bool Done() const { return left_ == 0; }

  // Pixels x0..x1 of row y, each if unpainted: a tile painted through is passed whole, the
  // rest four pixels at a time.
  void PaintSpan(std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint32_t pixel);

  // Those of pixels x..x+3 of row y whose lane of inside is -1, each if unpainted.
  void PaintQuad(std::int64_t y, std::int64_t x, PixelLanes inside, std::uint32_t pixel) {
    VELTRA_ASSERT(y >= band_.y0 && y < band_.y1 && x >= band_.x0 && x + 3 < band_.x1);
    std::uint32_t* at = band_.pixels + y * band_.stride + x;
    PixelLanes old;
    std::memcpy(&old, at, sizeof old);
    const PixelLanes fresh = inside & (old == 0);
    const int n = -(fresh[0] + fresh[1] + fresh[2] + fresh[3]);
    if (n == 0) return;
    const PixelLanes now = ((PixelLanes{} + static_cast<std::int32_t>(pixel)) & fresh) | (old & ~fresh);
    std::memcpy(at, &now, sizeof now);
    std::uint8_t* tiles = unpainted_.data() + Tile((y - band_.y0) >> kTileShift, 0);
    if ((x >> kTileShift) == ((x + 3) >> kTileShift)) {
      tiles[x >> kTileShift] = static_cast<std::uint8_t>(tiles[x >> kTileShift] - n);
    } else {
      for (int k = 0; k < 4; ++k) tiles[(x + k) >> kTileShift] = static_cast<std::uint8_t>(tiles[(x + k) >> kTileShift] + fresh[k]);
    }
    left_ -= n;
  }

  void Paint(std::int64_t y, std::int64_t x, std::uint32_t pixel) {
    VELTRA_ASSERT(y >= band_.y0 && y < band_.y1 && x >= band_.x0 && x < band_.x1);
    std::uint32_t& p = band_.pixels[y * band_.stride + x];
    if (p != 0) return;
    p = pixel;
    --unpainted_[Tile((y - band_.y0) >> kTileShift, x >> kTileShift)];
    --left_;
  }

 private:
  void PaintShortSpan(std::uint32_t* row, std::uint8_t* tiles, std::int64_t x0, std::int64_t x1,
                      std::uint32_t pixel);
  std::size_t Tile(std::int64_t ty, std::int64_t tx) const {
    return static_cast<std::size_t>(ty * tilesPerRow_ + tx);
  }

  PixelTarget band_;
  std::int64_t tilesPerRow_ = 0;
  std::int64_t left_ = 0;
  std::vector<std::uint8_t> unpainted_;
};

// The sink that paints through a BandCover: each pixel only if no colour reached it yet.
struct FirstPaint {
  BandCover& cover;
  std::uint32_t pixel;

  void Dot(std::int64_t y, std::int64_t x) const { cover.Paint(y, x, pixel); }
  void Span(std::int64_t y, std::int64_t x0, std::int64_t x1) const {
    cover.PaintSpan(y, x0, x1, pixel);
  }
  void Quad(std::int64_t y, std::int64_t x, PixelLanes inside) const {
    cover.PaintQuad(y, x, inside, pixel);
  }
};

}  // namespace veltra
