#pragma once
// Two frames' results compared: model arrays bit for bit, pictures pixel for pixel.
#include <algorithm>
#include <cstring>
#include <vector>

#include "pipeline/raster/raster_surface.h"

namespace veltra::testing {

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

inline bool SamePixels(const RasterSurface& a, const RasterSurface& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.data(), a.data() + a.width() * a.height(), b.data());
}

}  // namespace veltra::testing
