#pragma once
// Discs that come in order of depth, as the depth sort puts them: when every disc reaches the
// front that all the discs before it could have left (key + tolerance >= the largest
// key - tolerance so far) and pushes it no lower (key - tolerance >= that largest, the same
// to the bit where equal), the test lets every pixel of every disc through. The picture is
// then the painter's, each pixel the last disc over it, and the front there that disc's
// key - tolerance: the band is painted in reverse through a cover (band_cover.h), each pixel
// once, and the overdraw map counts every pixel of every disc.
#include <cstdint>
#include <vector>

#include "pipeline/bands/band_cover.h"
#include "pipeline/depth/depth_memory.h"
#include "pipeline/depth/depth_pixels.h"

namespace veltra {

// Whether the first chunks lists of discs, in that order, come in order of depth.
bool InDepthOrder(const std::vector<std::vector<DepthDisc>>& lists, std::size_t chunks,
                  DepthShare share);

// The band's picture and front as the depth test leaves them for discs in order of depth
// (its rows need no clearing first); back is the background.
void DrawDiscsInDepthOrder(const DepthBand& band, const std::vector<std::vector<DepthDisc>>& lists,
                           std::size_t chunks, DepthShare share, std::uint32_t back,
                           BandCover& cover, EllipseShapes& shapes);

}  // namespace veltra
