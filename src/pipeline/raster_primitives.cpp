#include "pipeline/raster_primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace veltra {
namespace {

// Division rounding towards minus infinity and towards plus infinity, for d > 0.
std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
  std::int64_t q = n / d;
  if (n % d != 0 && n < 0) --q;
  return q;
}
std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return -FloorDiv(-n, d); }

// Pixels first..last of a row. Short runs, the usual case, are plain stores: the block
// store that std::fill becomes costs more to start than a few pixels take.
void FillRun(std::uint32_t* row, std::int64_t first, std::int64_t last, std::uint32_t pixel) {
  std::uint32_t* p = row + first;
  std::int64_t n = last - first + 1;
  if (n >= 256) {
    std::fill(p, p + n, pixel);
    return;
  }
  const std::uint32_t four[4] = {pixel, pixel, pixel, pixel};
  for (; n >= 4; n -= 4, p += 4) {
    std::memcpy(p, four, sizeof four);
    asm("" ::: "memory");  // keeps the loop a loop of stores
  }
  for (; n > 0; --n) *p++ = pixel;
}

void FillRow(const PixelTarget& t, std::int64_t y, std::int64_t xl, std::int64_t xr,
             std::uint32_t pixel) {
  xl = std::max<std::int64_t>(xl, t.x0);
  xr = std::min<std::int64_t>(xr, t.x1 - 1);
  if (xl > xr) return;
  FillRun(t.pixels + y * t.stride, xl, xr, pixel);
}

// A triangle of small extent: each pixel of its box is tested against the three edges. The
// test is the inequality the row bounds of FillConvex solve, s * cross(b - a, p - a) >= 0 for
// every edge, so both fill the same pixels; this one needs no division, and with sides below
// kSmall every value fits 32 bits.
constexpr std::int64_t kSmall = 64;
constexpr std::int64_t kSmallArea = 256;

// Four neighbouring pixels of a row at a time: the edge values of four columns sit side by
// side and a row costs one step of each edge, so the setup is paid once per triangle.
using Lanes = std::int32_t __attribute__((vector_size(16)));

void FillSmallTriangle(const PixelTarget& t, const PixelPoint* v, std::int64_t s,
                       std::int64_t left, std::int64_t top, std::int64_t right,
                       std::int64_t bottom, std::uint32_t pixel) {
  std::int32_t e[3], ex[3], ey[3];
  for (int k = 0; k < 3; ++k) {
    const PixelPoint& a = v[k];
    const PixelPoint& b = v[(k + 1) % 3];
    ex[k] = static_cast<std::int32_t>(-s * (b.y - a.y));
    ey[k] = static_cast<std::int32_t>(s * (b.x - a.x));
    e[k] = static_cast<std::int32_t>(s * ((b.x - a.x) * (top - a.y) - (b.y - a.y) * (left - a.x)));
  }
  const Lanes column = {0, 1, 2, 3};
  Lanes row0 = e[0] + ex[0] * column, row1 = e[1] + ex[1] * column, row2 = e[2] + ex[2] * column;
  const Lanes step0 = Lanes{} + 4 * ex[0], step1 = Lanes{} + 4 * ex[1], step2 = Lanes{} + 4 * ex[2];
  const Lanes paint = Lanes{} + static_cast<std::int32_t>(pixel);
  const auto count = static_cast<std::int32_t>(right - left + 1);
  const std::int32_t quads = count & ~3;
  std::uint32_t* row = t.pixels + top * t.stride + left;
  for (std::int64_t y = top; y <= bottom; ++y, row += t.stride) {
    Lanes e0 = row0, e1 = row1, e2 = row2;
    std::int32_t x = 0;
    for (; x < quads; x += 4) {
      const Lanes inside = (e0 | e1 | e2) >= 0;
      Lanes old;
      std::memcpy(&old, row + x, sizeof old);
      const Lanes now = (paint & inside) | (old & ~inside);
      std::memcpy(row + x, &now, sizeof now);
      e0 += step0;
      e1 += step1;
      e2 += step2;
    }
    for (; x < count; ++x) {
      const std::int32_t a = e[0] + ex[0] * x, b = e[1] + ex[1] * x, c = e[2] + ex[2] * x;
      if ((a | b | c) >= 0) row[x] = pixel;
    }
    row0 += ey[0];
    row1 += ey[1];
    row2 += ey[2];
    for (int k = 0; k < 3; ++k) e[k] += ey[k];
  }
}

void Plot(const PixelTarget& t, std::int64_t x, std::int64_t y, std::uint32_t pixel) {
  if (x >= t.x0 && x < t.x1 && y >= t.y0 && y < t.y1) t.pixels[y * t.stride + x] = pixel;
}


// floor(n / d) for n = n0 + k * step at k = 0, 1, 2 ..., d > 0, without a division per step.
class FloorStepper {
 public:
  FloorStepper() = default;
  FloorStepper(std::int64_t n0, std::int64_t step, std::int64_t d) : d_(d) {
    // A segment walked from its own end starts at 0 <= n0 < d and steps by at most d a row:
    // the quotients are then known without dividing, and most segments are such.
    if (n0 >= 0 && n0 < d) {
      q_ = 0;
      r_ = n0;
    } else {
      q_ = FloorDiv(n0, d);
      r_ = n0 - q_ * d;
    }
    if (step >= 0 && step < d) {
      stepQ_ = 0;
      stepR_ = step;
    } else if (step < 0 && step >= -d) {
      stepQ_ = -1;
      stepR_ = step + d;
    } else {
      stepQ_ = FloorDiv(step, d);
      stepR_ = step - stepQ_ * d;
    }
  }
  std::int64_t value() const { return q_; }
  void next() {
    // Without a branch: the carry comes at irregular rows and would be mispredicted.
    r_ += stepR_;
    const std::int64_t carry = r_ >= d_ ? 1 : 0;
    q_ += stepQ_ + carry;
    r_ -= carry * d_;
  }

 private:
  std::int64_t d_ = 1, q_ = 0, r_ = 0, stepQ_ = 0, stepR_ = 0;
};

// A segment wholly inside the target, the usual case: the same rounding as FloorStepper,
// stepped along a pointer with no test per pixel. Along the longer axis the pointer moves by
// `along`, across it by `across` whenever the remainder of the exact line carries.
void WalkSegment(std::uint32_t* p, std::int64_t steps, std::int64_t run, std::int64_t rise,
                 std::ptrdiff_t along, std::ptrdiff_t across, std::uint32_t pixel) {
  // Pixel k lies floor((2 rise k + run) / (2 run)) across; r is that remainder, in [0, 2 run).
  const std::int64_t d = 2 * run;
  const std::int64_t up = 2 * std::llabs(rise);
  std::int64_t r = run;
  if (rise >= 0) {
    for (std::int64_t k = 0; k <= steps; ++k, p += along) {
      *p = pixel;
      r += up;
      if (r >= d) {
        r -= d;
        p += across;
      }
    }
  } else {
    for (std::int64_t k = 0; k <= steps; ++k, p += along) {
      *p = pixel;
      r -= up;
      if (r < 0) {
        r += d;
        p -= across;
      }
    }
  }
}

bool Holds(const PixelTarget& t, PixelPoint a) {
  return a.x >= t.x0 && a.x < t.x1 && a.y >= t.y0 && a.y < t.y1;
}

}  // namespace

void DrawSegment(const PixelTarget& t, PixelPoint a, PixelPoint b, std::uint32_t pixel) {
  const std::int64_t adx = std::llabs(b.x - a.x);
  const std::int64_t ady = std::llabs(b.y - a.y);
  if (Holds(t, a) && Holds(t, b) && (adx > 0 || ady > 0)) {
    if (adx >= ady) {
      if (a.x > b.x) std::swap(a, b);
      WalkSegment(t.pixels + a.y * t.stride + a.x, adx, adx, b.y - a.y, 1, t.stride, pixel);
    } else {
      if (a.y > b.y) std::swap(a, b);
      WalkSegment(t.pixels + a.y * t.stride + a.x, ady, ady, b.x - a.x, t.stride, 1, pixel);
    }
    return;
  }
  if (adx >= ady) {
    if (a.x > b.x) std::swap(a, b);
    const std::int64_t dx = b.x - a.x;
    const std::int64_t dy = b.y - a.y;
    if (dx == 0) {
      Plot(t, a.x, a.y, pixel);
      return;
    }
    const std::int64_t from = std::max<std::int64_t>(a.x, t.x0);
    const std::int64_t to = std::min<std::int64_t>(b.x, t.x1 - 1);
    if (from > to) return;
    // y = a.y + floor((2 dy (x - a.x) + dx) / (2 dx)): the exact line, halves rounded up.
    FloorStepper y(2 * dy * (from - a.x) + dx, 2 * dy, 2 * dx);
    for (std::int64_t x = from; x <= to; ++x, y.next()) {
      const std::int64_t row = a.y + y.value();
      if (row >= t.y0 && row < t.y1) t.pixels[row * t.stride + x] = pixel;
    }
  } else {
    if (a.y > b.y) std::swap(a, b);
    const std::int64_t dx = b.x - a.x;
    const std::int64_t dy = b.y - a.y;
    const std::int64_t from = std::max<std::int64_t>(a.y, t.y0);
    const std::int64_t to = std::min<std::int64_t>(b.y, t.y1 - 1);
    if (from > to) return;
    FloorStepper x(2 * dx * (from - a.y) + dy, 2 * dx, 2 * dy);
    for (std::int64_t y = from; y <= to; ++y, x.next()) {
      const std::int64_t col = a.x + x.value();
      if (col >= t.x0 && col < t.x1) t.pixels[y * t.stride + col] = pixel;
    }
  }
}

void FillConvex(const PixelTarget& t, const PixelPoint* v, int count, std::uint32_t pixel) {
  if (count < 3 || count > 8) return;
  std::int64_t area2 = 0;
  std::int64_t top = v[0].y, bottom = v[0].y;
  for (int i = 0; i < count; ++i) {
    const PixelPoint& a = v[i];
    const PixelPoint& b = v[(i + 1) % count];
    area2 += a.x * b.y - b.x * a.y;
    top = std::min(top, a.y);
    bottom = std::max(bottom, a.y);
  }
  if (area2 == 0) return;
  const std::int64_t s = area2 > 0 ? 1 : -1;
  const std::int64_t fullTop = top, fullBottom = bottom;
  top = std::max<std::int64_t>(top, t.y0);
  bottom = std::min<std::int64_t>(bottom, t.y1 - 1);
  if (top > bottom) return;
  if (count == 3 && fullBottom - fullTop < kSmall) {
    const auto [lo, hi] = std::minmax({v[0].x, v[1].x, v[2].x});
    // Past a few hundred pixels of box the rows below, which touch only the pixels inside,
    // pay for their divisions.
    if (hi - lo < kSmall && (hi - lo + 1) * (fullBottom - fullTop + 1) <= kSmallArea) {
      const std::int64_t left = std::max<std::int64_t>(lo, t.x0);
      const std::int64_t right = std::min<std::int64_t>(hi, t.x1 - 1);
      if (left <= right) FillSmallTriangle(t, v, s, left, top, right, bottom, pixel);
      return;
    }
  }
  // Inside keeps s * cross(b - a, p - a) >= 0 for every edge: on row y that is
  // d * (x - a.x) <= n with n = s (b.x - a.x)(y - a.y), d = s (b.y - a.y), so the edge bounds x
  // by a.x + floor(n / d) from the right (d > 0) or by a.x - floor(n / -d) from the left.
  std::array<FloorStepper, 8> rights, lefts;
  std::array<std::int64_t, 8> rightX{}, leftX{};
  struct Flat {
    std::int64_t sdx, ay;
  };
  std::array<Flat, 8> flats;
  int nr = 0, nl = 0, nf = 0;
  for (int i = 0; i < count; ++i) {
    const PixelPoint& a = v[i];
    const PixelPoint& b = v[(i + 1) % count];
    const std::int64_t sdx = s * (b.x - a.x);
    const std::int64_t d = s * (b.y - a.y);
    if (d == 0) {
      flats[static_cast<std::size_t>(nf++)] = {sdx, a.y};
    } else if (d > 0) {
      rightX[static_cast<std::size_t>(nr)] = a.x;
      rights[static_cast<std::size_t>(nr++)] = FloorStepper(sdx * (top - a.y), sdx, d);
    } else {
      leftX[static_cast<std::size_t>(nl)] = a.x;
      lefts[static_cast<std::size_t>(nl++)] = FloorStepper(sdx * (top - a.y), sdx, -d);
    }
  }
  for (std::int64_t y = top; y <= bottom; ++y) {
    std::int64_t xl = t.x0;
    std::int64_t xr = t.x1 - 1;
    for (int i = 0; i < nr; ++i) {
      xr = std::min(xr, rightX[static_cast<std::size_t>(i)] + rights[static_cast<std::size_t>(i)].value());
      rights[static_cast<std::size_t>(i)].next();
    }
    for (int i = 0; i < nl; ++i) {
      xl = std::max(xl, leftX[static_cast<std::size_t>(i)] - lefts[static_cast<std::size_t>(i)].value());
      lefts[static_cast<std::size_t>(i)].next();
    }
    bool empty = false;
    for (int i = 0; i < nf; ++i)
      empty |= flats[static_cast<std::size_t>(i)].sdx * (y - flats[static_cast<std::size_t>(i)].ay) < 0;
    if (!empty) FillRow(t, y, xl, xr, pixel);
  }
}

void DrawPolygonPixels(const PixelTarget& t, const PixelPoint* v, int count,
                       std::uint32_t outline, const std::uint32_t* fill) {
  if (count < 1) return;
  if (fill != nullptr) FillConvex(t, v, count, *fill);
  for (int i = 0; i < count; ++i) DrawSegment(t, v[i], v[(i + 1) % count], outline);
}

void DrawTriangle(const PixelTarget& t, const std::array<PixelPoint, 3>& v,
                  std::uint32_t outline, const std::uint32_t* fill) {
  DrawPolygonPixels(t, v.data(), 3, outline, fill);
}

namespace {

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
  const std::int64_t yy = 2 * y - (y1 + y2);
  std::int64_t h = 0;
  if (a <= 32768 && b <= 32768) {
    const std::int64_t q = a * a * (b * b - yy * yy) / (b * b);
    h = static_cast<std::int64_t>(std::sqrt(static_cast<double>(q)));
    while (h * h > q) --h;
    while ((h + 1) * (h + 1) <= q) ++h;
  } else {
    const double f = static_cast<double>(yy) / static_cast<double>(b);
    h = static_cast<std::int64_t>(std::floor(static_cast<double>(a) * std::sqrt(std::max(0.0, 1.0 - f * f))));
  }
  const std::int64_t cx = x1 + x2;
  left = CeilDiv(cx - h, 2);
  right = FloorDiv(cx + h, 2);
  return left <= right;
}

}  // namespace

namespace {

// The parts of row y of the ellipse: outline l..il-1, fill il..ir, outline ir+1..r; false
// when the row holds no pixel.
struct EllipseRow {
  std::int64_t l = 0, il = 0, ir = -1, r = -1;
  bool any = false;
};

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

void FillEllipseRow(const PixelTarget& t, std::int64_t y, const EllipseRow& row,
                    std::int64_t dx, std::uint32_t outline, std::uint32_t fill) {
  if (!row.any) return;
  FillRow(t, y, row.l + dx, row.il - 1 + dx, outline);
  FillRow(t, y, row.il + dx, row.ir + dx, fill);
  FillRow(t, y, row.ir + 1 + dx, row.r + dx, outline);
}

// The rows of an ellipse depend on the sides of its box alone (the spans move with its
// corner), and the discs of one frame nearly all share one box: its rows are worked out once
// and reused.
constexpr std::int64_t kShapeSide = 256;
struct EllipseShape {
  std::int64_t a = -1, b = -1;
  std::vector<EllipseRow> rows;
};

const EllipseShape& ShapeOf(std::int64_t a, std::int64_t b) {
  thread_local std::array<EllipseShape, 4> shapes;
  thread_local std::size_t next = 0;
  for (const EllipseShape& s : shapes)
    if (s.a == a && s.b == b) return s;
  EllipseShape& s = shapes[next];
  next = (next + 1) % shapes.size();
  s.a = a;
  s.b = b;
  s.rows.resize(static_cast<std::size_t>(b + 1));
  for (std::int64_t k = 0; k <= b; ++k) s.rows[static_cast<std::size_t>(k)] = EllipseRowOf(0, 0, a, b, k);
  return s;
}

}  // namespace

void DrawEllipsePixels(const PixelTarget& t, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                       std::int64_t y2, std::uint32_t outline, std::uint32_t fill) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x2 < t.x0 || x1 >= t.x1 || y2 < t.y0 || y1 >= t.y1) return;
  const std::int64_t from = std::max<std::int64_t>(y1, t.y0);
  const std::int64_t to = std::min<std::int64_t>(y2, t.y1 - 1);
  if (x2 - x1 <= kShapeSide && y2 - y1 <= kShapeSide) {
    const EllipseShape& shape = ShapeOf(x2 - x1, y2 - y1);
    if (outline == fill && x1 >= t.x0 && x2 < t.x1) {
      // A disc of one colour (every point of a points frame) wholly between the side edges:
      // each row is one run, with nothing to clip.
      std::uint32_t* row = t.pixels + from * t.stride;
      for (std::int64_t y = from; y <= to; ++y, row += t.stride) {
        const EllipseRow& r = shape.rows[static_cast<std::size_t>(y - y1)];
        if (r.any) FillRun(row, r.l + x1, r.r + x1, fill);
      }
      return;
    }
    for (std::int64_t y = from; y <= to; ++y)
      FillEllipseRow(t, y, shape.rows[static_cast<std::size_t>(y - y1)], x1, outline, fill);
    return;
  }
  for (std::int64_t y = from; y <= to; ++y)
    FillEllipseRow(t, y, EllipseRowOf(x1, y1, x2, y2, y), 0, outline, fill);
}

}  // namespace veltra

namespace veltra {
namespace {

struct RealPoint {
  double x, y;
};

// One Sutherland-Hodgman step: keeps the side where inside(p) holds.
template <class Inside, class Cross>
int ClipStep(const RealPoint* in, int n, RealPoint* out, Inside inside, Cross cross) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const RealPoint& a = in[i];
    const RealPoint& b = in[(i + 1) % n];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out[m++] = a;
    if (ia != ib) out[m++] = cross(a, b);
  }
  return m;
}

int ClipToGuard(RealPoint* p, int n) {
  RealPoint tmp[16];
  const double g = kGuard;
  auto atX = [](double x) {
    return [x](const RealPoint& a, const RealPoint& b) {
      return RealPoint{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
  };
  auto atY = [](double y) {
    return [y](const RealPoint& a, const RealPoint& b) {
      return RealPoint{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
  };
  n = ClipStep(p, n, tmp, [g](const RealPoint& q) { return q.x >= -g; }, atX(-g));
  n = ClipStep(tmp, n, p, [g](const RealPoint& q) { return q.x <= g; }, atX(g));
  n = ClipStep(p, n, tmp, [g](const RealPoint& q) { return q.y >= -g; }, atY(-g));
  n = ClipStep(tmp, n, p, [g](const RealPoint& q) { return q.y <= g; }, atY(g));
  return n;
}

}  // namespace

int ToPixelPolygon(const SurfacePoint* in, int count, PixelPoint* out) {
  bool inGuard = true;
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(in[i].x) || !std::isfinite(in[i].y)) return 0;
    if (std::fabs(in[i].x) > static_cast<float>(kGuard) ||
        std::fabs(in[i].y) > static_cast<float>(kGuard))
      inGuard = false;
  }
  if (inGuard) {
    for (int i = 0; i < count; ++i)
      out[i] = {static_cast<std::int64_t>(std::nearbyint(in[i].x)),
                static_cast<std::int64_t>(std::nearbyint(in[i].y))};
    return count;
  }
  RealPoint p[16];
  for (int i = 0; i < count; ++i) p[i] = {in[i].x, in[i].y};
  const int n = ClipToGuard(p, count);
  for (int i = 0; i < n; ++i)
    out[i] = {static_cast<std::int64_t>(std::nearbyint(std::clamp(p[i].x, -kGuard, kGuard))),
              static_cast<std::int64_t>(std::nearbyint(std::clamp(p[i].y, -kGuard, kGuard)))};
  return n;
}

}  // namespace veltra
