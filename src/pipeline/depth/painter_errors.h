#pragma once
// The map of painter's errors: where the picture painter's order gives and the depth-tested
// picture disagree, the pixel is painted magenta.
#include <cstdint>

#include "pipeline/raster/raster_surface.h"

namespace veltra {

// Magenta, the colour of a pixel painter's order gets wrong (red in the low byte).
inline constexpr std::int32_t kPainterErrorColor = 0xff00ff;

// Every pixel of shown that differs from the same pixel of other becomes magenta; returns how
// many did. The two surfaces have one size.
std::int64_t MarkDifferences(RasterSurface& shown, const RasterSurface& other);

}  // namespace veltra
