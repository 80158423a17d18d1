// The rows of an ellipse by the plain rule, and the cache of shapes that keeps them.
#include <algorithm>
#include <cmath>

#include "model/check.h"
#include "pipeline/raster/raster_ellipses.h"
#include "pipeline/raster/raster_rows.h"

namespace veltra {
namespace {

using raster::CeilDiv;
using raster::FloorDiv;

// h = the whole part of a * sqrt(1 - yy^2 / b^2), |yy| <= b, b > 0.
std::int64_t HalfWidth(std::int64_t a, std::int64_t b, std::int64_t yy) {
  if (a <= 32768 && b <= 32768) {
    const std::int64_t q = a * a * (b * b - yy * yy) / (b * b);
    auto h = static_cast<std::int64_t>(std::sqrt(static_cast<double>(q)));
    while (h * h > q) --h;
    while ((h + 1) * (h + 1) <= q) ++h;
    return h;
  }
  const double f = static_cast<double>(yy) / static_cast<double>(b);
  return static_cast<std::int64_t>(
      std::floor(static_cast<double>(a) * std::sqrt(std::max(0.0, 1.0 - f * f))));
}

// The pixels of row y that lie inside the ellipse of the box, as [left, right]; false when
// the row holds none. Computed from the box alone, so neighbouring rows agree everywhere.
bool EllipseSpan(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                 std::int64_t y, std::int64_t& left, std::int64_t& right) {
  if (y < y1 || y > y2) return false;
  const std::int64_t a = x2 - x1;
  const std::int64_t b = y2 - y1;
  if (a == 0 || b == 0) {
    left = x1;
    right = x2;
    return true;
  }
  // In doubled coordinates X = 2x - (x1 + x2), Y = 2y - (y1 + y2) the ellipse is
  // X^2 b^2 + Y^2 a^2 <= a^2 b^2, so |X| <= h with h the whole part of a * sqrt(1 - Y^2/b^2).
  const std::int64_t h = HalfWidth(a, b, 2 * y - (y1 + y2));
  const std::int64_t cx = x1 + x2;
  left = CeilDiv(cx - h, 2);
  right = FloorDiv(cx + h, 2);
  return left <= right;
}

}  // namespace

EllipseRow EllipseRowOf(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                        std::int64_t y) {
  EllipseRow row;
  std::int64_t l = 0, r = 0;
  if (!EllipseSpan(x1, y1, x2, y2, y, l, r)) return row;
  std::int64_t il = l + 1, ir = r - 1;
  std::int64_t ul = 0, ur = 0, dl = 0, dr = 0;
  if (EllipseSpan(x1, y1, x2, y2, y - 1, ul, ur) && EllipseSpan(x1, y1, x2, y2, y + 1, dl, dr)) {
    il = std::max({il, ul, dl});
    ir = std::min({ir, ur, dr});
  } else {
    il = r + 1;
    ir = r;
  }
  if (il > ir) il = r + 1, ir = r;
  return {l, il, ir, r, true};
}

const std::vector<EllipseRow>& EllipseShapes::RowsOf(std::int64_t a, std::int64_t b) {
  VELTRA_ASSERT(a >= 0 && a <= kSide && b >= 0 && b <= kSide);
  for (const Shape& s : shapes_)
    if (s.a == a && s.b == b) return s.rows;
  Shape& s = shapes_[next_];
  next_ = (next_ + 1) % shapes_.size();
  s.a = a;
  s.b = b;
  s.rows.resize(static_cast<std::size_t>(b + 1));
  for (std::int64_t k = 0; k <= b; ++k)
    s.rows[static_cast<std::size_t>(k)] = EllipseRowOf(0, 0, a, b, k);
  return s.rows;
}

void DrawEllipsePixels(const PixelTarget& t, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                       std::int64_t y2, std::uint32_t outline, std::uint32_t fill,
                       EllipseShapes* shapes) {
  PixelStore ring(t, outline);
  if (outline == fill) {
    CoverDisc(t, x1, y1, x2, y2, shapes, ring);
    return;
  }
  PixelStore inside(t, fill);
  CoverEllipse(t, x1, y1, x2, y2, shapes, ring, inside);
}

}  // namespace veltra
