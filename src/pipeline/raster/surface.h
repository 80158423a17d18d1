#pragma once
// The drawing surface of the graphic area. It keeps its picture off screen until Show, so a
// frame reaches the screen whole. Coordinates are pixels from the top-left corner, y
// downwards; the surface rounds them to whole pixels (halves to even) and clips to itself.
// Colours are colour values with red in the low byte, then green, then blue.
#include <array>
#include <cstdint>
#include <optional>

namespace veltra {

struct SurfacePoint {
  float x;
  float y;
};

class Surface {
 public:
  virtual ~Surface() = default;
  virtual void SetBackColor(std::int32_t color) = 0;
  // Fills the whole surface with the background colour.
  virtual void Clear() = 0;
  // A filled ellipse inscribed in the box, outlined with a one-pixel pen.
  virtual void Ellipse(float x1, float y1, float x2, float y2, std::int32_t outline,
                       std::int32_t fill) = 0;
  // A triangle outlined with a one-pixel pen and filled by the non-zero winding rule, or
  // left unfilled when fill is empty.
  virtual void Polygon(const std::array<SurfacePoint, 3>& vertices, std::int32_t outline,
                       std::optional<std::int32_t> fill) = 0;
  // Puts the finished picture on the screen.
  virtual void Show() = 0;
};

}  // namespace veltra
