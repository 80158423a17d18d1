#pragma once
// The rows of an ellipse depend on the sides of its box alone (they move with its corner),
// and the discs of one frame nearly all share one box: the rows of the last few boxes are
// kept and reused. One cache per thread that draws; the caller owns it.
#include <array>
#include <cstdint>
#include <vector>

namespace veltra {

// Row y of the ellipse in a box of whole pixels: outline l..il-1, fill il..ir, outline
// ir+1..r; any is false when the row holds no pixel.
struct EllipseRow {
  std::int64_t l = 0, il = 0, ir = -1, r = -1;
  bool any = false;
};

// Row y of the ellipse inscribed in the box (x1, y1)-(x2, y2), x1 <= x2, y1 <= y2.
EllipseRow EllipseRowOf(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                        std::int64_t y);

class EllipseShapes {
 public:
  // Boxes with longer sides are drawn row by row from the rule.
  static constexpr std::int64_t kSide = 256;

  // The rows 0..b of the ellipse in the box (0, 0)-(a, b), 0 <= a, b <= kSide.
  const std::vector<EllipseRow>& RowsOf(std::int64_t a, std::int64_t b);

 private:
  struct Shape {
    std::int64_t a = -1, b = -1;
    std::vector<EllipseRow> rows;
  };
  std::array<Shape, 4> shapes_;
  std::size_t next_ = 0;
};

}  // namespace veltra
