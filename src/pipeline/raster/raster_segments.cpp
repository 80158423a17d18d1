/*
 * Draws a segment in one colour by handing CoverSegment a PixelStore.
 */
#include "pipeline/raster/raster_segments.h"

namespace veltra {

void DrawSegment(const PixelTarget& t, PixelPoint a, PixelPoint b, std::uint32_t pixel) {
  PixelStore store(t, pixel);
  CoverSegment(t, a, b, store);
}

}  // namespace veltra
