/*
 * Draws a frame's discs without a depth test per disc when their order makes the test needless.
 * InDepthOrder checks that each disc in turn would pass the test wherever it lies; the caller
 * needs that answer, for the same lists, chunks and share, before DrawDiscsInDepthOrder. That one
 * goes from the last disc to the first, leaves disc numbers in the picture's own pixels, then
 * turns them into colours and fronts. It overwrites the whole band, so nothing drawn there earlier
 * survives.
 */
#include "pipeline/depth/ordered_discs.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "pipeline/raster/raster_ellipses.h"

namespace veltra {
namespace {

struct Reach {
  float reach, push;
};
Reach ReachOf(const DepthDisc& d, DepthShare share) {
  const float tolerance = share.Of(d.key, d.key);
  return {d.key + tolerance, d.key - tolerance};
}

// Where the discs are numbered from 1 in drawing order, the first number of each list.
std::vector<std::uint32_t> FirstNumbers(const std::vector<std::vector<DepthDisc>>& lists,
                                        std::size_t chunks) {
  std::vector<std::uint32_t> first(chunks + 1, 1);
  for (std::size_t c = 0; c < chunks; ++c)
    first[c + 1] = first[c] + static_cast<std::uint32_t>(lists[c].size());
  return first;
}

}  // namespace

bool InDepthOrder(const std::vector<std::vector<DepthDisc>>& lists, std::size_t chunks,
                  DepthShare share) {
  // The front anywhere is at most the largest push so far (std::max folds NaN away).
  float most = -std::numeric_limits<float>::infinity();
  for (std::size_t c = 0; c < chunks; ++c)
    for (const DepthDisc& d : lists[c]) {
      const Reach r = ReachOf(d, share);
      if (!(r.reach >= most)) return false;
      // Equal pushes must match to the bit: after 0, a push of -0 would leave std::max at 0, while
      // the drawing would store -0. A NaN fails here too.
      if (!(r.push > most || std::bit_cast<std::uint32_t>(r.push) == std::bit_cast<std::uint32_t>(most)))
        return false;
      most = r.push;
    }
  return true;
}

void DrawDiscsInDepthOrder(const DepthBand& band, const std::vector<std::vector<DepthDisc>>& lists,
                           std::size_t chunks, DepthShare share, std::uint32_t back,
                           BandCover& cover, EllipseShapes& shapes) {
  const PixelTarget& t = band.colour;
  // The cover paints each pixel with the number of the last disc over it, 0 where none is.
  cover.Begin(t);
  const std::vector<std::uint32_t> first = FirstNumbers(lists, chunks);
  for (std::size_t c = chunks; c-- > 0 && !cover.Done();) {
    const std::vector<DepthDisc>& list = lists[c];
    for (std::size_t k = list.size(); k-- > 0 && !cover.Done();) {
      const DepthDisc& d = list[k];
      // A disc's corners may come in either order; the clipped box is inclusive, and empty when
      // the disc misses the band.
      const std::int64_t x0 = std::max<std::int64_t>(std::min(d.x1, d.x2), t.x0);
      const std::int64_t x1 = std::min<std::int64_t>(std::max(d.x1, d.x2), t.x1 - 1);
      const std::int64_t y0 = std::max<std::int64_t>(std::min(d.y1, d.y2), t.y0);
      const std::int64_t y1 = std::min<std::int64_t>(std::max(d.y1, d.y2), t.y1 - 1);
      if (x0 > x1 || y0 > y1 || cover.Hidden(x0, y0, x1, y1)) continue;
      const FirstPaint sink{cover, first[c] + static_cast<std::uint32_t>(k)};
      CoverDisc(t, d.x1, d.y1, d.x2, d.y2, &shapes, sink);
    }
  }
  const float none = -std::numeric_limits<float>::infinity();
  for (std::int64_t y = t.y0; y < t.y1; ++y)
    for (std::int64_t x = t.x0; x < t.x1; ++x) {
      const std::int64_t i = y * t.stride + x;
      const std::uint32_t number = t.pixels[i];
      if (number == 0) {
        t.pixels[i] = back;
        band.front[i] = none;
        continue;
      }
      // With lists of 2, 0 and 3 discs first is 1, 3, 3, 6: number 3 gives c = 2, element 0,
      // passing over the empty list.
      const std::size_t c = static_cast<std::size_t>(
          std::upper_bound(first.begin(), first.end(), number) - first.begin() - 1);
      const DepthDisc& d = lists[c][number - first[c]];
      t.pixels[i] = d.color;
      // Pushes never fall along the order, so the last disc's push is the largest over this pixel,
      // as the depth test would leave it.
      band.front[i] = ReachOf(d, share).push;
    }
}

}  // namespace veltra
