#pragma once
// The fill of a convex polygon: every pixel whose centre lies inside or on its border, handed
// to a sink (pixel_sinks.h). The plain rule solves each edge's inequality for the row's
// bounds; small triangles test every pixel of their box against the three edges, four pixels
// at a time. Both give one set.
#include <algorithm>
#include <array>
#include <cstdint>

#include "pipeline/raster/pixel_sinks.h"
#include "pipeline/raster/raster_primitives.h"
#include "pipeline/raster/raster_rows.h"

namespace veltra {
namespace raster {

// A triangle of small extent: each pixel of its box is tested against the three edges. The
// test is the inequality the row bounds solve, s * cross(b - a, p - a) >= 0 for every edge,
// so both fill the same pixels; this one needs no division, and with sides below kSmall
// every value fits 32 bits.
inline constexpr std::int64_t kSmall = 64;
inline constexpr std::int64_t kSmallArea = 256;

struct SmallEdges {
  std::int32_t e[3], ex[3], ey[3];  // value at the box's top left, step right, step down
};

inline SmallEdges SmallEdgesOf(const PixelPoint* v, std::int64_t s, std::int64_t left,
                               std::int64_t top) {
  SmallEdges edges;
  for (int k = 0; k < 3; ++k) {
    const PixelPoint& a = v[k];
    const PixelPoint& b = v[(k + 1) % 3];
    edges.ex[k] = static_cast<std::int32_t>(-s * (b.y - a.y));
    edges.ey[k] = static_cast<std::int32_t>(s * (b.x - a.x));
    edges.e[k] = static_cast<std::int32_t>(
        s * ((b.x - a.x) * (top - a.y) - (b.y - a.y) * (left - a.x)));
  }
  return edges;
}

// Four neighbouring pixels of a row at a time: the edge values of four columns sit side by
// side and a row costs one step of each edge, so the setup is paid once per triangle.
template <class Sink>
void CoverSmallTriangle(const PixelPoint* v, std::int64_t s, std::int64_t left,
                        std::int64_t top, std::int64_t right, std::int64_t bottom, Sink& sink) {
  SmallEdges g = SmallEdgesOf(v, s, left, top);
  const PixelLanes column = {0, 1, 2, 3};
  PixelLanes row0 = g.e[0] + g.ex[0] * column, row1 = g.e[1] + g.ex[1] * column,
             row2 = g.e[2] + g.ex[2] * column;
  const PixelLanes step0 = PixelLanes{} + 4 * g.ex[0], step1 = PixelLanes{} + 4 * g.ex[1],
                   step2 = PixelLanes{} + 4 * g.ex[2];
  const auto count = static_cast<std::int32_t>(right - left + 1);
  const std::int32_t quads = count & ~3;
  for (std::int64_t y = top; y <= bottom; ++y) {
    PixelLanes e0 = row0, e1 = row1, e2 = row2;
    std::int32_t x = 0;
    for (; x < quads; x += 4, e0 += step0, e1 += step1, e2 += step2)
      sink.Quad(y, left + x, (e0 | e1 | e2) >= 0);
    for (; x < count; ++x) {
      const std::int32_t a = g.e[0] + g.ex[0] * x, b = g.e[1] + g.ex[1] * x,
                         c = g.e[2] + g.ex[2] * x;
      if ((a | b | c) >= 0) sink.Dot(y, left + x);
    }
    row0 += g.ey[0];
    row1 += g.ey[1];
    row2 += g.ey[2];
    for (int k = 0; k < 3; ++k) g.e[k] += g.ey[k];
  }
}

// The polygon's orientation (+1 or -1, 0 for no area) and the rows it spans.
struct Outline {
  std::int64_t s = 0, top = 0, bottom = 0;
};

inline Outline OutlineOf(const PixelPoint* v, int count) {
  std::int64_t area2 = 0;
  Outline o{0, v[0].y, v[0].y};
  for (int i = 0; i < count; ++i) {
    const PixelPoint& a = v[i];
    const PixelPoint& b = v[(i + 1) % count];
    area2 += a.x * b.y - b.x * a.y;
    o.top = std::min(o.top, a.y);
    o.bottom = std::max(o.bottom, a.y);
  }
  o.s = area2 > 0 ? 1 : area2 < 0 ? -1 : 0;
  return o;
}

// Inside keeps s * cross(b - a, p - a) >= 0 for every edge: on row y that is
// d * (x - a.x) <= n with n = s (b.x - a.x)(y - a.y), d = s (b.y - a.y), so the edge bounds x
// by a.x + floor(n / d) from the right (d > 0) or by a.x - floor(n / -d) from the left; a
// flat edge (d = 0) keeps the rows on one side of it.
struct RowBounds {
  std::array<FloorStepper, 8> rights, lefts;
  std::array<std::int64_t, 8> rightX{}, leftX{};
  std::array<std::int64_t, 8> flatDx{}, flatY{};
  int nr = 0, nl = 0, nf = 0;

  RowBounds(const PixelPoint* v, int count, std::int64_t s, std::int64_t top);
  static std::size_t Slot(int i) { return static_cast<std::size_t>(i); }

  // Row y's bounds, clamped to [xl, xr] as given; false when a flat edge excludes the row.
  // Rows are asked for in order from the top, one call each.
  bool Next(std::int64_t y, std::int64_t& xl, std::int64_t& xr) {
    for (int i = 0; i < nr; ++i) {
      xr = std::min(xr, rightX[Slot(i)] + rights[Slot(i)].value());
      rights[Slot(i)].next();
    }
    for (int i = 0; i < nl; ++i) {
      xl = std::max(xl, leftX[Slot(i)] - lefts[Slot(i)].value());
      lefts[Slot(i)].next();
    }
    bool empty = false;
    for (int i = 0; i < nf; ++i) empty |= flatDx[Slot(i)] * (y - flatY[Slot(i)]) < 0;
    return !empty;
  }
};

// The small-triangle path when the triangle is small enough for it; false otherwise.
template <class Sink>
bool CoveredAsSmall(const PixelTarget& t, const PixelPoint* v, const Outline& o,
                    std::int64_t top, std::int64_t bottom, Sink& sink) {
  if (o.bottom - o.top >= kSmall) return false;
  const auto [lo, hi] = std::minmax({v[0].x, v[1].x, v[2].x});
  // Past a few hundred pixels of box the rows, which touch only the pixels inside, pay for
  // their divisions.
  if (hi - lo >= kSmall || (hi - lo + 1) * (o.bottom - o.top + 1) > kSmallArea) return false;
  const std::int64_t left = std::max<std::int64_t>(lo, t.x0);
  const std::int64_t right = std::min<std::int64_t>(hi, t.x1 - 1);
  if (left <= right) CoverSmallTriangle(v, o.s, left, top, right, bottom, sink);
  return true;
}

}  // namespace raster

// The pixels FillConvex fills, handed to the sink.
template <class Sink>
void CoverConvex(const PixelTarget& t, const PixelPoint* v, int count, Sink& sink) {
  if (count < 3 || count > 8) return;
  const raster::Outline o = raster::OutlineOf(v, count);
  if (o.s == 0) return;
  const std::int64_t top = std::max<std::int64_t>(o.top, t.y0);
  const std::int64_t bottom = std::min<std::int64_t>(o.bottom, t.y1 - 1);
  if (top > bottom) return;
  if (count == 3 && raster::CoveredAsSmall(t, v, o, top, bottom, sink)) return;
  raster::RowBounds rows(v, count, o.s, top);
  for (std::int64_t y = top; y <= bottom; ++y) {
    std::int64_t xl = t.x0, xr = t.x1 - 1;
    if (rows.Next(y, xl, xr) && xl <= xr) sink.Span(y, xl, xr);
  }
}

}  // namespace veltra
