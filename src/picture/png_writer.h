#pragma once
// Saving a surface as a PNG file (File > "Save Picture...", --render): 8-bit RGB, written by
// libpng with its usual row filters and zlib compression.
#include <cstdint>
#include <string>
#include <vector>

#include "pipeline/raster/raster_surface.h"

namespace veltra {

// The PNG file of a buffer of 0xffRRGGBB pixels, width * height of them, row by row; empty
// when there is no picture (a side below one pixel) or libpng fails.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint32_t* pixels);
// Writes the surface as a PNG file; false when the file cannot be written.
bool WritePng(const RasterSurface& surface, const std::string& path);

}  // namespace veltra
