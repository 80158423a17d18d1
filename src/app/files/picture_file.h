#pragma once
// The picture of a surface as a PNG file, for File > "Save Picture..." and --render.
#include <string>

#include "pipeline/raster/raster_surface.h"

namespace veltra {

// Writes the surface's pixels to path as PNG, replacing the file in one step, so that a failed
// save leaves what was there. Empty when written; otherwise why not, in lower case (the
// system's reason, or that the picture is empty).
std::string SavePictureFile(const RasterSurface& picture, const std::string& path);

}  // namespace veltra
