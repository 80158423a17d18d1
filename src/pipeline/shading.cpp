/*
 * Shades triangles by darkening each plain fill colour as its normal leans away from the z axis.
 * PrepareShading writes the results into the frame memory in parallel pieces, and FrameStyleOf
 * then lends that table to the drawing style. So PrepareShading has to run first, and again
 * whenever the model or view changes.
 */
#include "pipeline/shading.h"

#include <cmath>

#include "model/check.h"
#include "pipeline/culling.h"
#include "pipeline/worker_pool.h"
#include "text/rounding.h"

namespace veltra {
namespace {

constexpr std::size_t kGrain = 32768;

// A factor of at most 1 keeps the result within 255, so it can't spill into the next channel.
std::int32_t ScaledChannel(std::int32_t color, int shift, double factor) {
  const double c = static_cast<double>((static_cast<std::uint32_t>(color) >> shift) & 0xffu);
  return static_cast<std::int32_t>(RoundHalfEven(c * factor)) << shift;
}

// The corners of a triangle from the frame's packed copy or from the store.
template <class CornerAt>
void ShadePiece(const ModelStore& store, const TriangleStyle& style, CornerAt corner,
                std::int32_t* out, std::size_t begin, std::size_t end) {
  for (std::size_t j = begin; j < end; ++j) {
    const ModelTriangle& t = store.Triangles[j];
    const Vertex3 n = NormalOf(corner(t.vertex1), corner(t.vertex2), corner(t.vertex3));
    out[j] = ShadedColor(style.fill(t, j), n);
  }
}

}  // namespace

bool ShadesSurfaces(const ViewState& view) { return view.Shading != 0 && view.DisplayType == 3; }

// Normal (0, 3, 4) has length 5 and cosine 0.8, so the factor is 0.85 and a channel of 200 becomes
// 170. A zero normal gets the minimum, 0.25.
std::int32_t ShadedColor(std::int32_t color, const Vertex3& normal) {
  const double x = normal.x, y = normal.y, z = normal.z;
  const double length = std::sqrt(x * x + y * y + z * z);
  double cosine = length > 0 ? std::fabs(z) / length : 0.0;
  if (!(cosine <= 1.0)) cosine = 0.0;  // not a number, from an infinite component
  const double factor = 0.25 + 0.75 * cosine;
  return ScaledChannel(color, 0, factor) | ScaledChannel(color, 8, factor) |
         ScaledChannel(color, 16, factor);
}

void PrepareShading(const ModelStore& store, const ViewState& view, FrameMemory& memory,
                    bool fresh) {
  std::vector<std::int32_t>& fills = memory.shadedFills;
  if (!ShadesSurfaces(view)) {
    fills.clear();
    return;
  }
  const std::size_t m = store.Triangles.size();
  fills.resize(m);
  // The pass starts at triangle 1, so slot 0 is set here.
  if (m > 0) fills[0] = 0;
  const TriangleStyle plain = StyleOf(view);
  const FrameCoords& coords = memory.coords;
  const bool packed = fresh && !coords.xyz.empty() && coords.xyz.size() == coords.screen.size();
  ForEachPiece(1, m, kGrain, [&](std::size_t begin, std::size_t end) {
    if (packed)
      ShadePiece(
          store, plain, [&](std::int32_t v) { return coords.xyz[coords.Slot(v)]; }, fills.data(),
          begin, end);
    else
      ShadePiece(
          store, plain, [&](std::int32_t v) { return VertexAt(store, v); }, fills.data(), begin,
          end);
  });
}

TriangleStyle FrameStyleOf(const ModelStore& store, const ViewState& view,
                           const FrameMemory& memory) {
  TriangleStyle style = StyleOf(view);
  // A table of another size is not lent, as its indexes would not match the triangles. The style
  // holds a bare pointer, valid until shadedFills is resized.
  if (ShadesSurfaces(view) && memory.shadedFills.size() == store.Triangles.size())
    style.shadedFills = memory.shadedFills.data();
  return style;
}

}  // namespace veltra
