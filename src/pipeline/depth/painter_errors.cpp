/*
 * Compares two pictures of one size pixel by pixel, in pieces handed to the workers, and
 * overwrites the differing pixels of the first, so its own colours there are lost.
 */
#include "pipeline/depth/painter_errors.h"

#include <atomic>

#include "model/check.h"
#include "pipeline/raster/raster_primitives.h"
#include "pipeline/workers/worker_pool.h"

namespace veltra {

std::int64_t MarkDifferences(RasterSurface& shown, const RasterSurface& other) {
  VELTRA_ASSERT(shown.width() == other.width() && shown.height() == other.height());
  const std::uint32_t magenta = ToPixel(kPainterErrorColor);
  const auto count =
      static_cast<std::size_t>(shown.width()) * static_cast<std::size_t>(shown.height());
  std::uint32_t* mine = shown.data();
  const std::uint32_t* theirs = other.data();
  std::atomic<std::int64_t> differing{0};
  ForEachPiece(0, count, 1 << 16, [&](std::size_t begin, std::size_t end) {
    // Each piece counts in a local and adds to the shared atomic once, so the pieces do not
    // contend at every pixel.
    std::int64_t found = 0;
    for (std::size_t i = begin; i < end; ++i) {
      const bool differs = mine[i] != theirs[i];
      found += differs ? 1 : 0;
      if (differs) mine[i] = magenta;
    }
    differing += found;
  });
  return differing.load();
}

}  // namespace veltra
