#pragma once
// How many primitives painted each pixel of a picture, for the laboratory's overdraw map and
// its picture of the culled faces. A primitive counts once in a pixel however many of its parts
// (fill, outline) set it: each pixel remembers the last primitive that painted it.
#include <cstdint>
#include <vector>

#include "pipeline/raster/pixel_sinks.h"
#include "pipeline/raster/raster_primitives.h"
#include "pipeline/raster/surface.h"

namespace veltra {

class PaintCounter {
 public:
  // Every pixel of a width x height picture unpainted.
  void Begin(int width, int height);
  // The primitives painted from now on count as a new one.
  void NextPrimitive() { ++primitive_; }
  void Paint(std::size_t pixel) {
    if (stamps_[pixel] == primitive_) return;
    stamps_[pixel] = primitive_;
    ++counts_[pixel];
  }

  // The counts from pixel first on, for a primitive that offers every pixel once (a disc),
  // standing for several alike, to add to them directly.
  std::uint32_t* RunAt(std::size_t first) { return counts_.data() + first; }

  int width() const { return width_; }
  int height() const { return height_; }
  // Paints of each pixel, row by row.
  const std::vector<std::uint32_t>& counts() const { return counts_; }

 private:
  int width_ = 0, height_ = 0;
  std::uint32_t primitive_ = 0;
  std::vector<std::uint32_t> counts_;
  std::vector<std::uint32_t> stamps_;
};

// The coverage of one primitive (pixel_sinks.h) counted instead of painted.
struct CountingSink {
  PaintCounter& counter;
  std::int64_t stride;

  void Dot(std::int64_t y, std::int64_t x) const {
    counter.Paint(static_cast<std::size_t>(y * stride + x));
  }
  void Span(std::int64_t y, std::int64_t x0, std::int64_t x1) const {
    for (std::int64_t x = x0; x <= x1; ++x) Dot(y, x);
  }
  void Quad(std::int64_t y, std::int64_t x, PixelLanes inside) const {
    for (int k = 0; k < 4; ++k)
      if (inside[k] != 0) Dot(y, x + k);
  }
};

// A surface that paints nothing and counts: every Ellipse and Polygon is one primitive, whose
// pixels are those the raster surface would set (the same rounding and coverage rules).
class CountingSurface : public Surface {
 public:
  explicit CountingSurface(PaintCounter& counter) : counter_(counter) {}

  void SetBackColor(std::int32_t) override {}
  void Clear() override {}
  void Ellipse(float x1, float y1, float x2, float y2, std::int32_t outline,
               std::int32_t fill) override;
  void Polygon(const std::array<SurfacePoint, 3>& vertices, std::int32_t outline,
               std::optional<std::int32_t> fill) override;
  void Show() override {}

 private:
  PixelTarget Target() const;
  PaintCounter& counter_;
};

// What the counts add up to: the paints of all pixels, the pixels painted at least once and
// the most paints of one pixel.
struct PaintTotals {
  std::int64_t paints = 0;
  std::int64_t covered = 0;
  std::int64_t most = 0;
};
PaintTotals TotalsOf(const PaintCounter& counter);

}  // namespace veltra
