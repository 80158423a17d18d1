/*
 * Scales the depth keys to greys in two passes, the first finding the range of the finite keys,
 * the second writing each pixel by its place in that range.
 */
#include "pipeline/depth/depth_image.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/check.h"
#include "pipeline/raster/raster_primitives.h"

namespace veltra {

void PaintDepthImage(const std::vector<float>& front, RasterSurface& surface) {
  VELTRA_ASSERT(front.size() == static_cast<std::size_t>(surface.width()) *
                                    static_cast<std::size_t>(surface.height()));
  // From these opposite infinities the first finite key sets both ends; with none, every pixel
  // stays black and span goes unused.
  float nearest = -std::numeric_limits<float>::infinity();
  float farthest = std::numeric_limits<float>::infinity();
  for (const float f : front) {
    if (!std::isfinite(f)) continue;
    nearest = std::max(nearest, f);
    farthest = std::min(farthest, f);
  }
  const double span = static_cast<double>(nearest) - static_cast<double>(farthest);
  std::uint32_t* out = surface.data();
  for (std::size_t i = 0; i < front.size(); ++i) {
    int grey = 0;
    if (std::isfinite(front[i])) {
      // One depth in the whole frame is the nearest: white.
      const double share = span > 0 ? (static_cast<double>(front[i]) - farthest) / span : 1.0;
      // With keys from 2 to 6, key 3 has share 0.25 and gets 64 + 191 * 0.25 = 111.75, rounded to
      // 112.
      grey = static_cast<int>(std::lround(kFarthestGrey + (255 - kFarthestGrey) * share));
    }
    out[i] = ToPixel(grey | (grey << 8) | (grey << 16));
  }
}

}  // namespace veltra
