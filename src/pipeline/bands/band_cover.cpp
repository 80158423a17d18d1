/*
 * Records which pixels of a band are painted, so that a pixel takes only the first colour offered.
 * Begin sets the pixels to 0 and counts the unpainted ones per tile and for the band, PaintSpan
 * colours pixels still 0 and lowers both counts, and Finish gives the rest the background. The
 * tile counts must sum to left_ after each call, because tiles at zero are skipped without a look
 * at their pixels.
 */
#include "pipeline/bands/band_cover.h"

#include <cstring>

namespace veltra {

void BandCover::Begin(const PixelTarget& band) {
  band_ = band;
  const std::int64_t tile = std::int64_t{1} << kTileShift;
  const std::int64_t width = band.x1 - band.x0, height = band.y1 - band.y0;
  // Tile columns come from x itself while tile rows are counted from y0, so a band must start at
  // column 0.
  VELTRA_ASSERT(band.x0 == 0 && width >= 0 && height >= 0);
  tilesPerRow_ = (width + tile - 1) >> kTileShift;
  const std::int64_t tileRows = (height + tile - 1) >> kTileShift;
  unpainted_.assign(static_cast<std::size_t>(tilesPerRow_ * tileRows), 0);
  // Tiles at the right and bottom edges may be cut: with a width of 20 and a height of 10 the last
  // one counts 2 * 4 = 8 pixels. A full tile's 64 fits in a byte.
  for (std::int64_t ty = 0; ty < tileRows; ++ty)
    for (std::int64_t tx = 0; tx < tilesPerRow_; ++tx)
      unpainted_[Tile(ty, tx)] = static_cast<std::uint8_t>(
          std::min(tile, height - ty * tile) * std::min(tile, width - tx * tile));
  left_ = width * height;
  for (std::int64_t y = band.y0; y < band.y1; ++y)
    std::fill(band.pixels + y * band.stride, band.pixels + y * band.stride + width, 0u);
}

void BandCover::Finish(std::uint32_t back) const {
  const std::int64_t width = band_.x1 - band_.x0;
  for (std::int64_t y = band_.y0; y < band_.y1; ++y) {
    std::uint32_t* row = band_.pixels + y * band_.stride;
    const std::uint8_t* tiles = unpainted_.data() + Tile((y - band_.y0) >> kTileShift, 0);
    // Runs of tiles with pixels left unpainted; tiles painted through are passed.
    for (std::int64_t tx = 0; tx < tilesPerRow_;) {
      if (tiles[tx] == 0) {
        ++tx;
        continue;
      }
      const std::int64_t first = tx << kTileShift;
      while (tx < tilesPerRow_ && tiles[tx] != 0) ++tx;
      const std::int64_t end = std::min(width, tx << kTileShift);
      for (std::int64_t x = first; x < end; ++x) row[x] = row[x] != 0 ? row[x] : back;
    }
  }
}

// A span of at most eight pixels with eight pixels of room from its start: one look at the
// eight, and the counts of the (at most two) tiles it crosses.
void BandCover::PaintShortSpan(std::uint32_t* row, std::uint8_t* tiles, std::int64_t x0,
                               std::int64_t x1, std::uint32_t pixel) {
  const PixelLanes lane = {0, 1, 2, 3};
  const auto last = static_cast<std::int32_t>(x1 - x0);
  const auto split = static_cast<std::int32_t>(8 - (x0 & 7));  // lanes from here: next tile
  PixelLanes a, b;
  std::memcpy(&a, row + x0, sizeof a);
  std::memcpy(&b, row + x0 + 4, sizeof b);
  // A comparison gives -1 in each lane where it holds, so the negated sums below count pixels. For
  // x0 = 5 and x1 = 10 on blank pixels, split is 3 and fresh 6: three leave the first tile's count
  // and three the next's.
  const PixelLanes freshA = (lane <= last) & (a == 0), freshB = (lane + 4 <= last) & (b == 0);
  const PixelLanes paint = PixelLanes{} + static_cast<std::int32_t>(pixel);
  const PixelLanes inFirstA = freshA & (lane < split), inFirstB = freshB & (lane + 4 < split);
  const int fresh = -(freshA[0] + freshA[1] + freshA[2] + freshA[3] + freshB[0] + freshB[1] +
                      freshB[2] + freshB[3]);
  if (fresh == 0) return;
  const int first = -(inFirstA[0] + inFirstA[1] + inFirstA[2] + inFirstA[3] + inFirstB[0] +
                      inFirstB[1] + inFirstB[2] + inFirstB[3]);
  a = (paint & freshA) | (a & ~freshA);
  b = (paint & freshB) | (b & ~freshB);
  // All eight pixels are stored, those outside the span with their old value, hence the room asked
  // for.
  std::memcpy(row + x0, &a, sizeof a);
  std::memcpy(row + x0 + 4, &b, sizeof b);
  const std::int64_t tx = x0 >> kTileShift;
  tiles[tx] = static_cast<std::uint8_t>(tiles[tx] - first);
  if (fresh > first) tiles[tx + 1] = static_cast<std::uint8_t>(tiles[tx + 1] - (fresh - first));
  left_ -= fresh;
}

void BandCover::PaintSpan(std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint32_t pixel) {
  VELTRA_ASSERT(y >= band_.y0 && y < band_.y1 && x0 >= band_.x0 && x1 < band_.x1);
  std::uint32_t* row = band_.pixels + y * band_.stride;
  std::uint8_t* tiles = unpainted_.data() + Tile((y - band_.y0) >> kTileShift, 0);
  if (x1 - x0 < 8 && x0 + 8 <= band_.x1) {
    PaintShortSpan(row, tiles, x0, x1, pixel);
    return;
  }
  const PixelLanes paint = PixelLanes{} + static_cast<std::int32_t>(pixel);
  std::int64_t x = x0;
  while (x <= x1) {
    const std::int64_t tx = x >> kTileShift;
    // tileEnd is one past the last pixel handled in this tile. A span from 3 to 17 paints 3 alone,
    // then 4 to 7, 8 to 11 and 12 to 15 by fours, then 16 and 17 alone.
    const std::int64_t tileEnd = std::min(x1 + 1, (tx + 1) << kTileShift);
    if (tiles[tx] == 0) {
      x = tileEnd;
      continue;
    }
    for (; x < tileEnd && (x & 3) != 0; ++x) Paint(y, x, pixel);
    // From a multiple of four, four pixels stay inside one tile of eight, so a single tile count
    // changes.
    for (; x + 4 <= tileEnd; x += 4) {
      PixelLanes old;
      std::memcpy(&old, row + x, sizeof old);
      const PixelLanes empty = old == 0;
      const int n = -(empty[0] + empty[1] + empty[2] + empty[3]);
      if (n == 0) continue;
      const PixelLanes now = (paint & empty) | (old & ~empty);
      std::memcpy(row + x, &now, sizeof now);
      tiles[tx] = static_cast<std::uint8_t>(tiles[tx] - n);
      left_ -= n;
    }
    for (; x < tileEnd; ++x) Paint(y, x, pixel);
  }
}

}  // namespace veltra
