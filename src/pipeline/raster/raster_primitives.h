#pragma once
// The pixel rules of the raster surface, written so that a primitive drawn through any clip
// rectangle sets exactly the pixels it would set on the whole buffer inside that rectangle:
// every pixel is decided from the primitive alone, never from where drawing started. That is
// what lets horizontal bands of one picture be drawn on separate threads. One file per
// primitive holds its plain rule and its fast variants: raster_fill, raster_segments,
// raster_ellipses and raster_polygons.cpp.
#include <array>
#include <cstdint>

namespace veltra {

class EllipseShapes;

// A 32-bit pixel buffer and the part of it that may be written (x0 <= x < x1, y0 <= y < y1).
struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int stride = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct PixelPoint {
  std::int64_t x;
  std::int64_t y;
};

// Colour value (red in the low byte) to the buffer's pixel (0xffRRGGBB) and back.
inline std::uint32_t ToPixel(std::int32_t color) {
  const auto c = static_cast<std::uint32_t>(color);
  return 0xff000000u | ((c & 0xffu) << 16) | (c & 0xff00u) | ((c >> 16) & 0xffu);
}
inline std::int32_t ToColor(std::uint32_t pixel) {
  return static_cast<std::int32_t>(((pixel >> 16) & 0xffu) | (pixel & 0xff00u) |
                                   ((pixel & 0xffu) << 16));
}

// Vertices of a polygon are whole pixels within this guard, so every product of the edge
// arithmetic fits 64 bits; larger coordinates are clipped to it first.
inline constexpr double kGuard = 4194304.0;  // 2^22

// std::nearbyint of a float within the guard, halves to even, without a library call:
// adding 1.5 * 2^23 leaves no fraction bits, so the sum is rounded to a whole number in the
// current (nearest, ties to even) mode, and 1.5 * 2^23 being even, that is v's rounding.
inline std::int64_t RoundToPixel(float v) {
  constexpr float kShift = 12582912.0f;
  return static_cast<std::int64_t>((v + kShift) - kShift);
}

// The one-pixel segment between two pixels, both ends included. Along the longer axis every
// pixel is visited once; across it the exact line is rounded, a half rounding towards larger
// coordinates. The segment is walked from its lower end, so both directions give one set.
void DrawSegment(const PixelTarget& t, PixelPoint a, PixelPoint b, std::uint32_t pixel);

// Fills every pixel whose centre lies inside or on the border of the convex polygon (either
// orientation; a polygon of no area fills nothing).
void FillConvex(const PixelTarget& t, const PixelPoint* v, int count, std::uint32_t pixel);

// A triangle as the surface draws it: the fill (when wanted), then the closed outline.
void DrawTriangle(const PixelTarget& t, const std::array<PixelPoint, 3>& v,
                  std::uint32_t outline, const std::uint32_t* fill);

// A polygon of up to eight vertices: the fill (when wanted), then the closed outline.
void DrawPolygonPixels(const PixelTarget& t, const PixelPoint* v, int count,
                       std::uint32_t outline, const std::uint32_t* fill);

// The ellipse inscribed in the box of whole pixels (x1, y1)-(x2, y2), corners included:
// pixels inside it that touch an outside pixel (left, right, above or below) take the outline,
// the rest the fill. With shapes given, the rows of small boxes come from that cache.
void DrawEllipsePixels(const PixelTarget& t, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                       std::int64_t y2, std::uint32_t outline, std::uint32_t fill,
                       EllipseShapes* shapes = nullptr);

}  // namespace veltra

#include "pipeline/raster/surface.h"

namespace veltra {

// Rounds the vertices of a polygon to whole pixels (halves to even) into out, which holds
// at least count + 4 entries, and returns how many there are. A polygon with a coordinate that
// is not a number or infinite gives 0 (nothing is drawn); one that reaches beyond kGuard is
// first clipped to the guard square, far outside any buffer, so the visible part keeps its
// shape.
int ToPixelPolygon(const SurfacePoint* in, int count, PixelPoint* out);

}  // namespace veltra
