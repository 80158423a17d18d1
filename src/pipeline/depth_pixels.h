#pragma once
// The depth test pixel by pixel (see depth_raster.h): a primitive is drawn into the stamp
// buffer with the surface's own rules, under a stamp of its own for its fill and another for
// its outline, and the pixels of its box that carry them are then tested against the front.
#include <algorithm>
#include <cstdint>

#include "pipeline/depth_raster.h"
#include "pipeline/draw_list.h"
#include "pipeline/raster_primitives.h"

namespace veltra {

// Rows y0..y1 of the picture, of the stamps and of the front, and the stamps given out there.
struct DepthBand {
  PixelTarget colour;
  PixelTarget stamps;
  float* front = nullptr;  // indexed like the picture's pixels
  std::uint32_t stamp = 0;
};

// The band of rows y0..y1 of target; depth.stamps and depth.front hold the whole picture.
DepthBand DepthBandOf(RasterSurface& target, DepthMemory& depth, int y0, int y1);
// No stamp and no front in the band's rows.
void ClearDepthBand(DepthBand& band);

// A triangle's key as a plane through its whole-pixel corners (a triangle of no area: along
// its longest side), with its range and its own tolerance (the frame's share comes on top).
struct KeyPlane {
  float k0, dx, dy, lowest, highest, tolerance;
};
KeyPlane KeyPlaneOf(const std::int32_t x[3], const std::int32_t y[3], const double k[3]);

// The same in double precision through corners anywhere, for triangles the guard clips.
struct WideKeyPlane {
  double x0 = 0, y0 = 0, k0 = 0, dx = 0, dy = 0;
  float lowest = 0, highest = 0, tolerance = 0;
  float At(std::int64_t x, std::int64_t y) const {
    const auto k = static_cast<float>(k0 + dx * (static_cast<double>(x) - x0) +
                                      dy * (static_cast<double>(y) - y0));
    return std::min(std::max(k, lowest), highest);
  }
};
WideKeyPlane WideKeyPlaneOf(const SurfacePoint s[3], const double k[3]);

// A disc's box in whole pixels as the painter's drawing rounds it; false when not finite.
bool DiscBoxOf(const PointDisc& d, std::int32_t box[4]);

// Pixel i of the picture for a fragment of key k: taken when it reaches the front, which it
// then pushes to its own key less its tolerance.
inline void TakePixel(const DepthBand& band, std::int64_t i, float k, float tolerance,
                      std::uint32_t pixel) {
  float& front = band.front[i];
  if (!(k + tolerance >= front)) return;
  band.colour.pixels[i] = pixel;
  front = std::max(front, k - tolerance);
}

// The pixels of the box (clipped to the band) stamped fillStamp or outlineStamp, tested with
// the key keyAt(x, y) widened by tolerance.
template <class KeyAt>
void TakePixels(const DepthBand& band, std::int64_t left, std::int64_t top, std::int64_t right,
                std::int64_t bottom, std::uint32_t fillStamp, std::uint32_t outlineStamp,
                std::uint32_t fill, std::uint32_t outline, float tolerance, KeyAt keyAt) {
  left = std::max<std::int64_t>(left, band.colour.x0);
  right = std::min<std::int64_t>(right, band.colour.x1 - 1);
  top = std::max<std::int64_t>(top, band.colour.y0);
  bottom = std::min<std::int64_t>(bottom, band.colour.y1 - 1);
  for (std::int64_t y = top; y <= bottom; ++y) {
    const std::int64_t row = y * band.colour.stride;
    const std::uint32_t* stamps = band.stamps.pixels + row;
    for (std::int64_t x = left; x <= right; ++x) {
      const std::uint32_t s = stamps[x];
      if (s != fillStamp && s != outlineStamp) continue;
      TakePixel(band, row + x, keyAt(x, y), tolerance, s == outlineStamp ? outline : fill);
    }
  }
}

// A polygon of count whole-pixel corners: its fill (when given) and outline as the painter's
// drawing sets them, depth-tested.
template <class KeyAt>
void DrawDepthPolygon(DepthBand& band, const PixelPoint* p, int count, std::uint32_t outline,
                      const std::uint32_t* fill, float tolerance, KeyAt keyAt) {
  if (count < 1) return;
  std::int64_t left = p[0].x, right = p[0].x, top = p[0].y, bottom = p[0].y;
  for (int i = 1; i < count; ++i) {
    left = std::min(left, p[i].x);
    right = std::max(right, p[i].x);
    top = std::min(top, p[i].y);
    bottom = std::max(bottom, p[i].y);
  }
  if (bottom < band.colour.y0 || top >= band.colour.y1) return;
  const std::uint32_t fillStamp = ++band.stamp;
  const std::uint32_t outlineStamp = ++band.stamp;
  DrawPolygonPixels(band.stamps, p, count, outlineStamp, fill != nullptr ? &fillStamp : nullptr);
  TakePixels(band, left, top, right, bottom, fillStamp, outlineStamp, fill != nullptr ? *fill : 0,
             outline, tolerance, keyAt);
}

// A prepared triangle (not a wide one), filled in surfaces mode; share is the frame's part of
// the tolerance.
void DrawDepthTriangle(DepthBand& band, const DepthTriangle& r, bool surfaces, float share);
// A prepared disc, at its centre's key, known to within the frame's share.
void DrawDepthDisc(DepthBand& band, const DepthDisc& d, float share, EllipseShapes& shapes);

}  // namespace veltra
