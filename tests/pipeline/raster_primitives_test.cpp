#include "pipeline/raster/raster_primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "pipeline/raster/ellipse_shapes.h"

namespace veltra {
namespace {

// The pixel rules written out pixel by pixel, with a division wherever the rule has one; the
// primitives step their way to the same pixels.
bool InsideTriangle(const PixelPoint* v, std::int64_t x, std::int64_t y) {
  std::int64_t area2 = 0;
  for (int k = 0; k < 3; ++k) area2 += v[k].x * v[(k + 1) % 3].y - v[(k + 1) % 3].x * v[k].y;
  if (area2 == 0) return false;
  for (int k = 0; k < 3; ++k) {
    const PixelPoint& a = v[k];
    const PixelPoint& b = v[(k + 1) % 3];
    const std::int64_t cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    if ((area2 > 0 ? cross : -cross) < 0) return false;
  }
  return true;
}

std::int64_t Floor(std::int64_t n, std::int64_t d) {
  return n / d - (n % d != 0 && (n < 0) != (d < 0) ? 1 : 0);
}

bool OnSegment(PixelPoint a, PixelPoint b, std::int64_t x, std::int64_t y) {
  if (std::llabs(b.x - a.x) >= std::llabs(b.y - a.y)) {
    if (a.x > b.x) std::swap(a, b);
    if (x < a.x || x > b.x) return false;
    if (a.x == b.x) return y == a.y;
    return y == a.y + Floor(2 * (b.y - a.y) * (x - a.x) + (b.x - a.x), 2 * (b.x - a.x));
  }
  if (a.y > b.y) std::swap(a, b);
  if (y < a.y || y > b.y) return false;
  return x == a.x + Floor(2 * (b.x - a.x) * (y - a.y) + (b.y - a.y), 2 * (b.y - a.y));
}

// Inside the ellipse of the box in doubled coordinates; outline where a neighbour is outside.
bool InsideEllipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                   std::int64_t x, std::int64_t y) {
  if (x < x1 || x > x2 || y < y1 || y > y2) return false;
  const std::int64_t a = x2 - x1, b = y2 - y1;
  if (a == 0 || b == 0) return true;
  const std::int64_t px = 2 * x - (x1 + x2), py = 2 * y - (y1 + y2);
  return px * px * b * b + py * py * a * a <= a * a * b * b;
}

struct Canvas {
  static constexpr int kW = 90, kH = 70;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kW * kH, 0);
  PixelTarget Clip(int x0, int y0, int x1, int y1) { return {pixels.data(), kW, x0, y0, x1, y1}; }
};

// Triangles from a pixel across to well beyond the canvas, clipped by rectangles that cut
// through them, so both the small-triangle test and the row bounds are exercised.
TEST(RasterPrimitives, FillsAndSegmentsSetExactlyThePixelsOfTheirRules) {
  std::mt19937 rng(7);
  struct Case {
    int spread;  // how far the corners lie from the first one
    int clipMargin;
  };
  for (const Case c : {Case{3, 0}, Case{12, 0}, Case{40, 5}, Case{70, 20}, Case{200, 0}}) {
    std::uniform_int_distribution<int> corner(-10, Canvas::kW + 10);
    std::uniform_int_distribution<int> near(-c.spread, c.spread);
    std::uniform_int_distribution<int> cut(0, c.clipMargin);
    for (int round = 0; round < 300; ++round) {
      SCOPED_TRACE(::testing::Message() << "spread " << c.spread << " round " << round);
      PixelPoint v[3];
      v[0] = {corner(rng), corner(rng)};
      for (int k = 1; k < 3; ++k) v[k] = {v[0].x + near(rng), v[0].y + near(rng)};
      if (round % 17 == 0) v[2] = v[1];  // no area
      Canvas fill, line, both, outline;
      const int x0 = cut(rng), y0 = cut(rng);
      const int x1 = Canvas::kW - cut(rng), y1 = Canvas::kH - cut(rng);
      FillConvex(fill.Clip(x0, y0, x1, y1), v, 3, 1);
      DrawSegment(line.Clip(x0, y0, x1, y1), v[0], v[1], 1);
      const std::uint32_t inside = 2;
      DrawPolygonPixels(both.Clip(x0, y0, x1, y1), v, 3, 1, &inside);
      DrawPolygonPixels(outline.Clip(x0, y0, x1, y1), v, 3, 1, nullptr);
      int wrong = 0;
      for (int y = 0; y < Canvas::kH; ++y)
        for (int x = 0; x < Canvas::kW; ++x) {
          const bool clipped = x < x0 || x >= x1 || y < y0 || y >= y1;
          const bool inFill = !clipped && InsideTriangle(v, x, y);
          const bool inLine = !clipped && OnSegment(v[0], v[1], x, y);
          if ((fill.pixels[y * Canvas::kW + x] == 1) != inFill && ++wrong < 4)
            ADD_FAILURE() << "fill at (" << x << ", " << y << ")";
          if ((line.pixels[y * Canvas::kW + x] == 1) != inLine && ++wrong < 4)
            ADD_FAILURE() << "segment at (" << x << ", " << y << ")";
          // The whole triangle: its outline over its fill.
          bool onOutline = false;
          for (int k = 0; k < 3; ++k) onOutline |= !clipped && OnSegment(v[k], v[(k + 1) % 3], x, y);
          const std::uint32_t expected = onOutline ? 1 : inFill ? 2 : 0;
          if (both.pixels[y * Canvas::kW + x] != expected && ++wrong < 4)
            ADD_FAILURE() << "triangle at (" << x << ", " << y << ")";
          if (outline.pixels[y * Canvas::kW + x] != (onOutline ? 1u : 0u) && ++wrong < 4)
            ADD_FAILURE() << "outline at (" << x << ", " << y << ")";
        }
      ASSERT_EQ(wrong, 0);
    }
  }
}

// Boxes from a pixel to wider than the canvas, either corner first, at every offset: the
// shapes the discs of a frame share must land exactly where each box puts them. A disc of one
// colour, as every point of a points frame is, takes the same pixels.
TEST(RasterPrimitives, EllipsesRingTheirFillWithTheOutlineWhereverTheyLie) {
  struct Colors {
    std::uint32_t outline, fill;
  };
  EllipseShapes shapes;
  for (const Colors colors : {Colors{1, 2}, Colors{3, 3}}) {
    std::mt19937 rng(3);
    for (const int side : {0, 1, 2, 4, 5, 9, 26, 300}) {
      std::uniform_int_distribution<int> corner(-side - 5, Canvas::kW + 5);
      std::uniform_int_distribution<int> jitter(0, side / 4 + 1);
      for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(::testing::Message() << "colours " << colors.outline << "/" << colors.fill
                                          << " side " << side << " round " << round);
        const std::int64_t x1 = corner(rng), y1 = corner(rng) - 10;
        const std::int64_t x2 = x1 + side, y2 = y1 + side + jitter(rng) - 1;
        Canvas c;
        // Half the rounds take the rows from the cache of shapes, as the frames do.
        EllipseShapes* cache = round % 4 < 2 ? &shapes : nullptr;
        if (round % 2 == 0)
          DrawEllipsePixels(c.Clip(3, 2, 80, 66), x1, y1, x2, y2, colors.outline, colors.fill, cache);
        else
          DrawEllipsePixels(c.Clip(3, 2, 80, 66), x2, y2, x1, y1, colors.outline, colors.fill, cache);
        const std::int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
        int wrong = 0;
        for (int y = 0; y < Canvas::kH; ++y)
          for (int x = 0; x < Canvas::kW; ++x) {
            std::uint32_t expected = 0;
            if (x >= 3 && x < 80 && y >= 2 && y < 66 && InsideEllipse(x1, top, x2, bottom, x, y)) {
              const bool edge = !InsideEllipse(x1, top, x2, bottom, x - 1, y) ||
                                !InsideEllipse(x1, top, x2, bottom, x + 1, y) ||
                                !InsideEllipse(x1, top, x2, bottom, x, y - 1) ||
                                !InsideEllipse(x1, top, x2, bottom, x, y + 1);
              expected = edge ? colors.outline : colors.fill;
            }
            if (c.pixels[y * Canvas::kW + x] != expected && ++wrong < 4)
              ADD_FAILURE() << "(" << x << ", " << y << ")";
          }
        ASSERT_EQ(wrong, 0);
      }
    }
  }
}

}  // namespace
}  // namespace veltra
