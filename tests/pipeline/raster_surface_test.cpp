/*
 * Draws small pictures on a RasterSurface and compares them pixel by pixel with a rule written in
 * the test or with a second picture that must match. A test usually takes a cleared surface from
 * Blank, draws a polygon or an ellipse, and hands ExpectPixels a function from (x, y) to the
 * expected colour. The shape formulas in those functions use whole numbers only and do not call
 * the drawing code. The band test goes below the surface's own calls and draws through pixel
 * targets instead.
 */
#include "pipeline/raster/raster_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace veltra {
namespace {

// Red sits in the low byte. Black is also what pixel() returns outside the surface, so a stray
// read beyond the border cannot be told from this background.
constexpr std::int32_t kBack = 0x000000;
constexpr std::int32_t kRed = 0x0000ff;
constexpr std::int32_t kGreen = 0x00ff00;
constexpr std::int32_t kBlue = 0xff0000;

RasterSurface Blank(int w, int h) {
  RasterSurface s(w, h);
  s.SetBackColor(kBack);
  s.Clear();
  return s;
}

// Compares every pixel of the surface with the expected colour and names the first few
// that differ, so one failure shows where the picture went wrong.
void ExpectPixels(const RasterSurface& s, const std::function<std::int32_t(int, int)>& expected) {
  int wrong = 0;
  // The counter moves only where the colours differ, and expected is called again for the message,
  // so it must give the same answer for the same pixel.
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.pixel(x, y) != expected(x, y) && ++wrong <= 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << s.pixel(x, y) << ", expected "
                      << expected(x, y);
  EXPECT_EQ(wrong, 0);
}

TEST(RasterSurface, ColoursKeepRedLowAtTheInterfaceAndFollowRgb32InTheBuffer) {
  RasterSurface s(3, 2);
  s.SetBackColor(0x332211);  // red 0x11, green 0x22, blue 0x33
  s.Clear();
  EXPECT_EQ(s.data()[0], 0xff112233u);
  // Index 5 is the last pixel of the 3 by 2 buffer, y * width + x = 1 * 3 + 2, the same one
  // pixel(2, 1) reads below.
  EXPECT_EQ(s.data()[5], 0xff112233u);
  EXPECT_EQ(s.pixel(2, 1), 0x332211);
  EXPECT_EQ(s.pixel(3, 0), 0);  // outside
  EXPECT_EQ(s.pixel(-1, 0), 0);
}

TEST(RasterSurface, ResizeClearsToTheBackgroundAndReadsNegativeSidesAsEmpty) {
  RasterSurface s;
  s.SetBackColor(kBlue);
  s.Resize(4, 3);
  EXPECT_EQ(s.width(), 4);
  EXPECT_EQ(s.height(), 3);
  ExpectPixels(s, [](int, int) { return kBlue; });
  // The negative width becomes 0 while the height is kept, so the buffer has rows without pixels;
  // the calls after it only have to return.
  s.Resize(-5, 7);
  EXPECT_EQ(s.width(), 0);
  EXPECT_EQ(s.height(), 7);
  s.Clear();
  s.Polygon({SurfacePoint{0, 0}, {3, 0}, {0, 3}}, kRed, kGreen);  // nowhere to draw
}

TEST(RasterSurface, FilledTriangleCoversItsClosedInteriorWithTheOutlineOnTop) {
  RasterSurface s = Blank(12, 12);
  s.Polygon({SurfacePoint{2, 2}, {9, 2}, {2, 9}}, kRed, kGreen);
  ExpectPixels(s, [](int x, int y) {
    // The long side runs from (9, 2) to (2, 9), where x + y is 11 at both ends; pixels on that
    // line still belong to the triangle.
    if (x < 2 || y < 2 || x + y > 11) return kBack;
    if (x == 2 || y == 2 || x + y == 11) return kRed;
    return kGreen;
  });
}

TEST(RasterSurface, BothWindingsAndEveryStartingVertexFillTheSamePixels) {
  const SurfacePoint a{1.2f, 0.8f}, b{13.6f, 4.1f}, c{5.3f, 11.9f};
  RasterSurface first = Blank(16, 14);
  first.Polygon({a, b, c}, kRed, kGreen);
  // With {a, b, c} these are the six orders of three corners: the first two keep its winding, the
  // last three reverse it.
  const std::array<std::array<SurfacePoint, 3>, 5> orders = {{
      {b, c, a}, {c, a, b}, {a, c, b}, {c, b, a}, {b, a, c}}};
  for (const auto& order : orders) {
    RasterSurface s = Blank(16, 14);
    s.Polygon(order, kRed, kGreen);
    ExpectPixels(s, [&first](int x, int y) { return first.pixel(x, y); });
  }
  // Two empty pictures would also match each other, so the interior is counted to show that
  // something was filled.
  int filled = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 16; ++x) filled += first.pixel(x, y) == kGreen;
  EXPECT_GT(filled, 20);
}

TEST(RasterSurface, UnfilledPolygonLeavesItsInteriorUntouched) {
  RasterSurface s = Blank(12, 12);
  // Blue differs from both the cleared black and the outline, so an interior overwritten with
  // zeros would show up.
  s.SetBackColor(kBlue);
  s.Clear();
  s.Polygon({SurfacePoint{2, 2}, {9, 2}, {2, 9}}, kRed, std::nullopt);
  ExpectPixels(s, [](int x, int y) {
    const bool edge = (y == 2 && x >= 2 && x <= 9) || (x == 2 && y >= 2 && y <= 9) ||
                      (x + y == 11 && x >= 2 && x <= 9);
    return edge ? kRed : kBlue;
  });
}

TEST(RasterSurface, EdgesAreTheSamePixelsInEitherDirection) {
  // Neighbouring triangles name their shared edge in opposite directions.
  const SurfacePoint p{1, 1}, q{14, 6}, r{3, 12};
  RasterSurface forward = Blank(16, 14), backward = Blank(16, 14);
  forward.Polygon({p, q, r}, kRed, std::nullopt);
  backward.Polygon({r, q, p}, kRed, std::nullopt);
  ExpectPixels(backward, [&forward](int x, int y) { return forward.pixel(x, y); });
}

TEST(RasterSurface, DegenerateTriangleDrawsItsSegmentOnly) {
  RasterSurface s = Blank(10, 10);
  // The third corner lies between the other two, so the area is zero: the outline covers x from 1
  // to 8 and no green may appear.
  s.Polygon({SurfacePoint{1, 4}, {8, 4}, {5, 4}}, kRed, kGreen);
  ExpectPixels(s, [](int x, int y) { return y == 4 && x >= 1 && x <= 8 ? kRed : kBack; });
}

TEST(RasterSurface, DiscOfRadiusRCoversThePixelsWithinROfItsCentre) {
  for (int r : {0, 1, 3, 5, 13}) {
    SCOPED_TRACE(r);
    RasterSurface s = Blank(40, 40);
    const float c = 20;
    s.Ellipse(c - static_cast<float>(r), c - static_cast<float>(r), c + static_cast<float>(r),
              c + static_cast<float>(r), kGreen, kGreen);
    // The box spans 20 - r to 20 + r with both ends included, 2r + 1 pixels across, so radius 0 is
    // the single pixel (20, 20).
    ExpectPixels(s, [r](int x, int y) {
      return (x - 20) * (x - 20) + (y - 20) * (y - 20) <= r * r ? kGreen : kBack;
    });
  }
}

TEST(RasterSurface, EllipseOutlineRingsItsFill) {
  RasterSurface s = Blank(20, 20);
  s.Ellipse(4, 4, 14, 14, kRed, kGreen);  // radius 5 about (9, 9)
  auto inside = [](int x, int y) { return (x - 9) * (x - 9) + (y - 9) * (y - 9) <= 25; };
  ExpectPixels(s, [&inside](int x, int y) {
    if (!inside(x, y)) return kBack;
    // Only the four direct neighbours count. (12, 6) is fill although its diagonal neighbour (13,
    // 5) is outside, since 16 + 16 > 25; (12, 5) touches that pixel directly and is rim.
    const bool rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
    return rim ? kRed : kGreen;
  });
}

TEST(RasterSurface, CoordinatesRoundToWholePixelsWithHalvesToEven) {
  struct Case {
    float at;
    int pixel;
  };
  // A box whose corners coincide paints one pixel, which reveals the rounding. Rounding halves up
  // would send 2.5 to 3, and rounding them away from zero would send -0.5 to -1, off the surface.
  for (const Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{4.49f, 4}, Case{4.51f, 5}, Case{-0.5f, 0}}) {
    SCOPED_TRACE(c.at);
    RasterSurface s = Blank(8, 8);
    s.Ellipse(c.at, c.at, c.at, c.at, kRed, kRed);
    ExpectPixels(s, [&c](int x, int y) { return x == c.pixel && y == c.pixel ? kRed : kBack; });
  }
}

TEST(RasterSurface, PrimitivesAreClippedAtEveryBorder) {
  // The triangle reaches past all four sides; inside, the pixels are those of the full shape.
  RasterSurface s = Blank(10, 8);
  s.Polygon({SurfacePoint{-6, -3}, {17, 2}, {3, 14}}, kRed, kGreen);
  RasterSurface big = Blank(40, 40);
  big.Polygon({SurfacePoint{14, 17}, {37, 22}, {23, 34}}, kRed, kGreen);  // shifted by (20, 20)
  // The larger surface holds the whole shifted triangle, so its picture is drawn without any cut
  // and serves as the reference.
  ExpectPixels(s, [&big](int x, int y) { return big.pixel(x + 20, y + 20); });

  RasterSurface d = Blank(10, 10);
  d.Ellipse(-4, 5, 4, 13, kRed, kGreen);  // centre (0, 9), radius 4
  ExpectPixels(d, [](int x, int y) {
    // The test for the rim also looks at neighbours off the surface. (0, 9) is therefore green:
    // (-1, 9) is still in the disc, and a cut at the border must not gain an outline.
    auto in = [](int u, int v) { return u * u + (v - 9) * (v - 9) <= 16; };
    if (!in(x, y)) return kBack;
    return in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1) ? kGreen : kRed;
  });
}

TEST(RasterSurface, HugeCoordinatesAreClippedAndNonNumbersSkipped) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  RasterSurface s = Blank(10, 10);
  // A triangle far larger than the guard still fills everything it covers.
  s.Polygon({SurfacePoint{-1e30f, -1e30f}, {3e30f, -1e30f}, {-1e30f, 3e30f}}, kRed, kGreen);
  ExpectPixels(s, [](int, int) { return kGreen; });

  struct Case {
    std::array<SurfacePoint, 3> v;
  };
  // One coordinate that is not finite is enough to drop the whole triangle, outline included.
  for (const Case& c : {Case{{SurfacePoint{nan, 1}, {5, 5}, {1, 8}}},
                        Case{{SurfacePoint{1, 1}, {inf, 5}, {1, 8}}},
                        Case{{SurfacePoint{1, 1}, {5, 5}, {1, -inf}}}}) {
    RasterSurface t = Blank(10, 10);
    t.Polygon(c.v, kRed, kGreen);
    ExpectPixels(t, [](int, int) { return kBack; });
  }
  RasterSurface e = Blank(10, 10);
  e.Ellipse(nan, 0, 5, 5, kRed, kRed);
  e.Ellipse(0, 0, inf, 5, kRed, kRed);
  ExpectPixels(e, [](int, int) { return kBack; });
  // The corners fit in a float but their distance does not: 6e38 is above the float maximum of
  // about 3.4e38, so a width taken in float would become infinite.
  e.Ellipse(-3e38f, -3e38f, 3e38f, 3e38f, kRed, kGreen);  // covers all, rim far away
  ExpectPixels(e, [](int, int) { return kGreen; });
}

TEST(RasterSurface, BandsTogetherDrawTheWholePicture) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> coord(-10, 50);
  RasterSurface whole = Blank(40, 37), banded = Blank(40, 37);
  for (int k = 0; k < 60; ++k) {
    PixelPoint p[8];
    const SurfacePoint v[3] = {{coord(rng), coord(rng)}, {coord(rng), coord(rng)},
                               {coord(rng), coord(rng)}};
    // The number of corners comes back from the conversion and is what gets drawn, so the calls
    // below pass n and not 3.
    const int n = ToPixelPolygon(v, 3, p);
    const std::uint32_t outline = ToPixel(k * 977), fill = ToPixel(k * 31337);
    DrawPolygonPixels(whole.Target(), p, n, outline, k % 3 ? &fill : nullptr);
    // Each shape goes through all the bands before the next one starts, which keeps the overlap
    // order of the whole picture. The last band asks for rows 35 to 40 although the surface ends
    // at 37.
    for (int y0 = 0; y0 < 37; y0 += 5)
      DrawPolygonPixels(banded.Band(y0, y0 + 5), p, n, outline, k % 3 ? &fill : nullptr);
    DrawEllipseThrough(whole.Target(), v[0].x, v[0].y, v[1].x, v[1].y, outline, fill);
    for (int y0 = 0; y0 < 37; y0 += 5)
      DrawEllipseThrough(banded.Band(y0, y0 + 5), v[0].x, v[0].y, v[1].x, v[1].y, outline, fill);
  }
  ExpectPixels(banded, [&whole](int x, int y) { return whole.pixel(x, y); });
}

}  // namespace
}  // namespace veltra
