/*
 * Makes the pictures that show how a frame gets painted. The overdraw map repeats the current
 * mode's drawing into a per-pixel paint counter, then writes each pixel's colour from its count
 * and notes the totals. The culled-face view counts drawn and culled triangles in two counters and
 * greys the pixels that culled ones alone reach. Both views begin memory.depth.paints anew, so
 * neither may rely on counts left by the other.
 */
#include "pipeline/drawing/lab_views.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "pipeline/bands/draw_list.h"
#include "pipeline/depth/paint_counts.h"
#include "pipeline/drawing/depth_raster.h"
#include "pipeline/drawing/draw_model.h"
#include "pipeline/drawing/shading.h"
#include "pipeline/workers/worker_pool.h"

namespace veltra {
namespace {

// The table's paints must rise from entry to entry, because OverdrawColor divides by the
// difference of two neighbours.
struct Anchor {
  std::uint32_t paints;
  int r, g, b;
};
// The scale's fixed points, evenly apart; between them each channel runs straight.
constexpr std::array<Anchor, 4> kAnchors{{
    {1, 0, 0, 128}, {6, 0, 176, 0}, {11, 255, 255, 0}, {16, 255, 255, 255}}};

int Between(int from, int to, double share) {
  return static_cast<int>(std::lround(from + (to - from) * share));
}

// The depth-tested drawing of the triangles, one at a time as the replay draws them, counting
// the pixels each one takes.
void CountDepthTested(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                      FrameMemory& memory, PaintCounter& counter) {
  // Detaches the counter on every way out, an exception included, so that later depth-tested
  // drawings do not go on counting.
  struct Counting {
    DepthMemory& depth;
    ~Counting() { depth.counter = nullptr; }
  } counting{memory.depth};
  BeginDepthTested(store, view, surface, memory);
  memory.depth.counter = &counter;
  // Without a triangle mode the size is 0 and the loop draws nothing; otherwise it starts at 1,
  // past the unused element 0.
  const std::size_t size =
      view.DisplayType == 2 || view.DisplayType == 3 ? store.Triangles.size() : 0;
  for (std::size_t i = 1; i < size; ++i) {
    counter.NextPrimitive();
    DrawOneDepthTested(store, view, surface, memory, i);
  }
}

}  // namespace

// For example, 3 paints lie 2/5 of the way from anchor 1 to anchor 6: red 0, green 0.4 * 176 = 70,
// blue 128 - 51.2, rounded to 77.
std::int32_t OverdrawColor(std::uint32_t paints) {
  if (paints == 0) return 0;
  const std::uint32_t p = std::min<std::uint32_t>(paints, kAnchors.back().paints);
  // Stops at the last but one anchor at the latest, so a + 1 stays in range. A count equal to an
  // anchor ends the segment below it: 11 gives a = 1 and a share of 1, exactly the yellow of that
  // anchor.
  std::size_t a = 0;
  while (a + 2 < kAnchors.size() && p > kAnchors[a + 1].paints) ++a;
  const Anchor& lo = kAnchors[a];
  const Anchor& hi = kAnchors[a + 1];
  const double share = static_cast<double>(p - lo.paints) / static_cast<double>(hi.paints - lo.paints);
  const int r = Between(lo.r, hi.r, share), g = Between(lo.g, hi.g, share),
            b = Between(lo.b, hi.b, share);
  return r | (g << 8) | (b << 16);
}

void DrawOverdrawMap(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                     FrameMemory& memory) {
  PaintCounter& counter = memory.depth.paints;
  counter.Begin(surface.width(), surface.height());
  if (view.DisplayType == 1) {
    CountDiscs(store, view, surface, memory);
  } else if (view.DepthTest != 0) {
    CountDepthTested(store, view, surface, memory, counter);
  } else {
    CountingSurface counting(counter);
    DrawModelThrough(store, view, counting, FrameStyleOf(store, view, memory));
  }
  // One entry for each count from 0 to 16, the last anchor's paints, above which the colour no
  // longer changes. Raising that anchor means changing this size and the cap of 16 below with it.
  std::array<std::uint32_t, 17> pixels{};
  for (std::uint32_t k = 0; k < pixels.size(); ++k) pixels[k] = ToPixel(OverdrawColor(k));
  const std::vector<std::uint32_t>& counts = counter.counts();
  std::uint32_t* out = surface.data();
  // Each piece writes only its own pixels, so the pieces need no lock.
  ForEachPiece(0, counts.size(), 1 << 16, [&](std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i) out[i] = pixels[std::min<std::uint32_t>(counts[i], 16)];
  });
  // Taken from the counter and not from the capped colours, so counts above 16 are not cut short.
  const PaintTotals totals = TotalsOf(counter);
  memory.stats.overdrawPaints = totals.paints;
  memory.stats.overdrawCovered = totals.covered;
  memory.stats.overdrawMost = totals.most;
}

void AddCulledFaces(const ModelStore& store, const ViewState& view, RasterSurface& surface,
                    FrameMemory& memory) {
  const TriangleStyle style = FrameStyleOf(store, view, memory);
  if (!style.cull) return;
  PaintCounter& front = memory.depth.paints;
  PaintCounter& culled = memory.depth.culled;
  front.Begin(surface.width(), surface.height());
  culled.Begin(surface.width(), surface.height());
  CountingSurface fronts(front), backs(culled);
  for (std::size_t j = 1; j < store.Triangles.size(); ++j) {
    const ModelTriangle& t = store.Triangles[j];
    if (style.drawn(t)) {
      DrawTriangleThrough(store, view, style, fronts, j);
      continue;
    }
    // A culled triangle is counted by its plain polygon from the same corners the drawing uses;
    // only the counts are read afterwards.
    const std::array<SurfacePoint, 3> v = {CornerOf(store, view, t.vertex1),
                                           CornerOf(store, view, t.vertex2),
                                           CornerOf(store, view, t.vertex3)};
    backs.Polygon(v, kCulledFaceColor, kCulledFaceColor);
  }
  const std::uint32_t grey = ToPixel(kCulledFaceColor);
  const std::vector<std::uint32_t>& under = culled.counts();
  const std::vector<std::uint32_t>& over = front.counts();
  std::uint32_t* out = surface.data();
  // Coverage alone decides, not drawing order: counts of 2 culled and 0 drawn turn grey, 2 culled
  // and 1 drawn keep the picture's pixel.
  for (std::size_t i = 0; i < under.size(); ++i)
    if (under[i] != 0 && over[i] == 0) out[i] = grey;
}

}  // namespace veltra
