#pragma once
// The drawing surface on a plain buffer of 32-bit pixels in the layout of Qt's
// QImage::Format_RGB32 (0xffRRGGBB in a 32-bit word), so the window can wrap the buffer
// without copying it. Colour values at the interface keep red in the low byte; each
// primitive converts its colours once.
#include <cstdint>
#include <vector>

#include "pipeline/raster/ellipse_shapes.h"
#include "pipeline/raster/raster_primitives.h"
#include "pipeline/raster/surface.h"

namespace veltra {

class RasterSurface : public Surface {
 public:
  // Sides beyond this are cut to it, so no size asks for more than 1 GiB of pixels.
  static constexpr int kMaxSide = 16384;

  RasterSurface() = default;
  RasterSurface(int width, int height);

  // A new buffer of the given size (negative sides read as 0), cleared to the background.
  void Resize(int width, int height);

  void SetBackColor(std::int32_t color) override;
  void Clear() override;
  void Ellipse(float x1, float y1, float x2, float y2, std::int32_t outline,
               std::int32_t fill) override;
  void Polygon(const std::array<SurfacePoint, 3>& vertices, std::int32_t outline,
               std::optional<std::int32_t> fill) override;
  // The buffer is already the finished picture; a window built on this surface overrides
  // Show to repaint from it.
  void Show() override;

  int width() const { return width_; }
  int height() const { return height_; }
  std::int32_t backColor() const { return back_; }
  // The colour value of a pixel (red in the low byte); 0 outside the buffer.
  std::int32_t pixel(int x, int y) const;
  const std::uint32_t* data() const { return pixels_.data(); }
  std::uint32_t* data() { return pixels_.data(); }
  // How often Show has been called: lets a test see that a frame was shown.
  std::uint64_t showCount() const { return shows_; }

  // The whole buffer, or the rows from y0 up to y1, as a drawing target.
  PixelTarget Target() const;
  PixelTarget Band(int y0, int y1) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::int32_t back_ = 0;
  std::uint64_t shows_ = 0;
  std::vector<std::uint32_t> pixels_;
  EllipseShapes shapes_;  // for the discs drawn one at a time through Ellipse
};

// The box of an ellipse in surface coordinates as whole pixels, as the surface rounds it; false
// when a corner is not a number or infinite (nothing is drawn).
bool EllipseBoxPixels(float x1, float y1, float x2, float y2, std::int64_t (&r)[4]);

// The ellipse of a box in surface coordinates drawn through a target; shared by the surface
// and by the banded drawing of whole frames so both set the same pixels.
void DrawEllipseThrough(const PixelTarget& t, float x1, float y1, float x2, float y2,
                        std::uint32_t outline, std::uint32_t fill,
                        EllipseShapes* shapes = nullptr);

}  // namespace veltra
