/*
 * Keeps a row-major pixel buffer and turns shapes given in floats into whole-pixel calls on the
 * raster primitives. Ellipse and Polygon round their corners, convert their colours and draw
 * through a PixelTarget, which points into the buffer instead of copying it. A new background
 * colour reaches the pixels only at the next Clear or Resize.
 */
#include "pipeline/raster/raster_surface.h"

#include <algorithm>
#include <cmath>

namespace veltra {

RasterSurface::RasterSurface(int width, int height) { Resize(width, height); }

void RasterSurface::Resize(int width, int height) {
  width_ = std::clamp(width, 0, kMaxSide);
  height_ = std::clamp(height, 0, kMaxSide);
  // This may move the storage, so targets and data() pointers taken before a Resize must not be
  // used after it.
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                 ToPixel(back_));
}

void RasterSurface::SetBackColor(std::int32_t color) { back_ = color; }

void RasterSurface::Clear() { std::fill(pixels_.begin(), pixels_.end(), ToPixel(back_)); }

void RasterSurface::Show() { ++shows_; }

std::int32_t RasterSurface::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return ToColor(pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                         static_cast<std::size_t>(x)]);
}

PixelTarget RasterSurface::Target() const { return Band(0, height_); }

PixelTarget RasterSurface::Band(int y0, int y1) const {
  PixelTarget t;
  // The target is writable even though the method is const: drawing through it changes this
  // surface's pixels.
  t.pixels = const_cast<std::uint32_t*>(pixels_.data());
  t.stride = width_;
  t.x0 = 0;
  t.x1 = width_;
  t.y0 = std::clamp(y0, 0, height_);
  // Clamping from t.y0 makes a reversed band empty: with height 10, Band(5, 2) gives rows 5 up to
  // 5.
  t.y1 = std::clamp(y1, t.y0, height_);
  return t;
}

bool EllipseBoxPixels(float x1, float y1, float x2, float y2, std::int64_t (&r)[4]) {
  const float box[4] = {x1, y1, x2, y2};
  for (int i = 0; i < 4; ++i) {
    // On false, the entries of r before the bad corner are already written, so callers must not
    // use r.
    if (!std::isfinite(box[i])) return false;
    // A box corner beyond the guard lies far outside any buffer; holding it there keeps the
    // arithmetic exact and changes only pixels that are never shown.
    r[i] = static_cast<std::int64_t>(
        std::nearbyint(std::clamp(static_cast<double>(box[i]), -kGuard, kGuard)));
  }
  return true;
}

void DrawEllipseThrough(const PixelTarget& t, float x1, float y1, float x2, float y2,
                        std::uint32_t outline, std::uint32_t fill, EllipseShapes* shapes) {
  std::int64_t r[4];
  if (EllipseBoxPixels(x1, y1, x2, y2, r))
    DrawEllipsePixels(t, r[0], r[1], r[2], r[3], outline, fill, shapes);
}

void RasterSurface::Ellipse(float x1, float y1, float x2, float y2, std::int32_t outline,
                            std::int32_t fill) {
  DrawEllipseThrough(Target(), x1, y1, x2, y2, ToPixel(outline), ToPixel(fill), &shapes_);
}

void RasterSurface::Polygon(const std::array<SurfacePoint, 3>& vertices, std::int32_t outline,
                            std::optional<std::int32_t> fill) {
  // Clipping a triangle at the four guard sides adds at most one corner per side, so 3 + 4 = 7
  // points fit.
  PixelPoint p[8];
  const int n = ToPixelPolygon(vertices.data(), 3, p);
  if (n == 0) return;
  const std::uint32_t line = ToPixel(outline);
  if (fill) {
    const std::uint32_t inside = ToPixel(*fill);
    DrawPolygonPixels(Target(), p, n, line, &inside);
  } else {
    DrawPolygonPixels(Target(), p, n, line, nullptr);
  }
}

}  // namespace veltra
