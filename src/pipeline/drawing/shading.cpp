/*
 * Turns the angle between a triangle's normal and the viewing direction into a fill colour, kept
 * in memory.shadedFills by triangle index. PrepareShading fills that array in parallel pieces from
 * the working coordinates, and FrameStyleOf then lends it to the style used for drawing.
 * PrepareShading must run again after triangles are reordered or points move, since the fills are
 * matched by index alone.
 */
#include "pipeline/drawing/shading.h"

#include <algorithm>
#include <cmath>

#include "model/check.h"
#include "pipeline/geometry/culling.h"
#include "pipeline/workers/worker_pool.h"
#include "text/rounding.h"

namespace veltra {
namespace {

constexpr std::size_t kGrain = 32768;

// Going through unsigned keeps a negative colour's sign bits out of the shift. A factor of at most
// 1 keeps the result within its byte, so the channels can be joined with a plain or.
std::int32_t ScaledChannel(std::int32_t color, int shift, double factor) {
  const double c = static_cast<double>((static_cast<std::uint32_t>(color) >> shift) & 0xffu);
  return static_cast<std::int32_t>(RoundHalfEven(c * factor)) << shift;
}

// After a sort the triangles name their points in no useful order: their corners are asked
// for this many triangles ahead.
constexpr std::size_t kAhead = 12;

// Triangles the frame does not draw (culled) keep their plain fill.
void ShadePiece(const ModelStore& store, const TriangleStyle& style, const FrameCoords& coords,
                std::int32_t* out, std::size_t begin, std::size_t end) {
  const Vertex3* xyz = coords.xyz.data();
  for (std::size_t j = begin; j < end; ++j) {
    if (j + kAhead < end) {
      const ModelTriangle& ahead = store.Triangles[j + kAhead];
      for (std::int32_t v : {ahead.vertex1, ahead.vertex2, ahead.vertex3})
        __builtin_prefetch(xyz + coords.Slot(v), 0, 0);
    }
    const ModelTriangle& t = store.Triangles[j];
    out[j] = style.fill(t, j);
    if (!style.drawn(t)) continue;
    const Vertex3 n = NormalOf(xyz[coords.Slot(t.vertex1)], xyz[coords.Slot(t.vertex2)],
                               xyz[coords.Slot(t.vertex3)]);
    out[j] = ShadedColor(out[j], n);
  }
}

}  // namespace

bool ShadesSurfaces(const ViewState& view) { return view.Shading != 0 && view.DisplayType == 3; }

std::int32_t ShadedColor(std::int32_t color, const Vertex3& normal) {
  const double x = normal.x, y = normal.y, z = normal.z;
  const double length = std::sqrt(x * x + y * y + z * z);
  double cosine = length > 0 ? std::fabs(z) / length : 0.0;
  if (!(cosine <= 1.0)) cosine = 0.0;  // not a number, from an infinite component
  // For the normal (3, 0, 4) the length is 5, the cosine 0.8 and the factor 0.85, so a channel of
  // 200 becomes 170.
  const double factor = 0.25 + 0.75 * cosine;
  return ScaledChannel(color, 0, factor) | ScaledChannel(color, 8, factor) |
         ScaledChannel(color, 16, factor);
}

void PrepareShading(const ModelStore& store, const ViewState& view, FrameMemory& memory) {
  std::vector<std::int32_t>& fills = memory.shadedFills;
  if (!ShadesSurfaces(view)) {
    fills.clear();
    return;
  }
  const FrameCoords& coords = memory.coords;
  VELTRA_ASSERT(coords.xyz.size() == coords.size &&
                coords.size == std::max<std::size_t>(store.Points.size(), 1));
  const std::size_t m = store.Triangles.size();
  fills.resize(m);
  // The pass starts at 1, so element 0 would otherwise keep a value from an earlier frame.
  if (m > 0) fills[0] = 0;
  const TriangleStyle plain = StyleOf(view);
  ForEachPiece(1, m, kGrain, [&](std::size_t begin, std::size_t end) {
    ShadePiece(store, plain, coords, fills.data(), begin, end);
  });
}

TriangleStyle FrameStyleOf(const ModelStore& store, const ViewState& view,
                           const FrameMemory& memory) {
  TriangleStyle style = StyleOf(view);
  // Equal sizes rule out fills made for another number of triangles, but not a changed order. The
  // style only borrows the pointer, so resizing shadedFills can leave it dangling.
  if (ShadesSurfaces(view) && memory.shadedFills.size() == store.Triangles.size())
    style.shadedFills = memory.shadedFills.data();
  return style;
}

}  // namespace veltra
