#pragma once
// The depth image: with the depth test on, the picture replaced by the depth buffer the test
// left (its front, see depth_raster.h) in grey: the nearest key of the frame white, the
// farthest dark grey, straight in between, black where no primitive reached.
#include <cstdint>
#include <vector>

#include "pipeline/raster/raster_surface.h"

namespace veltra {

// The grey of the farthest key: dark, but not the black of an empty pixel.
inline constexpr int kFarthestGrey = 64;

// Paints front (one value per pixel of surface, -infinity where empty) onto surface.
void PaintDepthImage(const std::vector<float>& front, RasterSurface& surface);

}  // namespace veltra
