/*
 * Draws a frame's discs or triangles with a depth test, whole or one primitive at a time. For a
 * whole frame, workers turn the store's elements into lists of records and find the largest key,
 * which sets the tolerance share; then each band of rows clears its part of the stamps and front
 * and runs through all the lists in order. For single steps, BeginDepthTested prepares the share
 * and clears the buffers once, and DrawOneDepthTested adds one primitive per call, relying on the
 * stamps and front left in FrameMemory by the calls before.
 */
#include "pipeline/depth_raster.h"

#include <algorithm>

#include "model/check.h"
#include "pipeline/banded_drawing.h"
#include "pipeline/depth_pixels.h"
#include "pipeline/depth_records.h"
#include "pipeline/frame_memory.h"
#include "pipeline/frame_picture.h"
#include "pipeline/shading.h"
#include "pipeline/worker_pool.h"

namespace veltra {
namespace {

constexpr std::size_t kGrain = 16384;
// The frame's share of the tolerance, as a part of the largest key it draws: far above the
// rounding of 4-byte reals, far below any gap between surfaces that a picture shows.
constexpr double kKeyShare = 1.0 / 1024;

bool TrianglesMode(const ViewState& view) { return view.DisplayType == 2 || view.DisplayType == 3; }

// The corners of this frame, from its packed screen positions and working coordinates.
Corners CornersOf(const ModelStore& store, const ViewState& view, const FrameMemory& memory) {
  const FrameCoords& coords = memory.coords;
  VELTRA_ASSERT(coords.xyz.size() == coords.screen.size() &&
                coords.xyz.size() == std::max<std::size_t>(store.Points.size(), 1));
  return {store, view, coords, ProjectionRuleOf(store, view), coords.xyz.data()};
}

// A triangle the guard clipped, worked out again from its number, with its key plane in double
// precision about its first corner.
void DrawWideTriangle(DepthBand& band, const Corners& corners, const DepthTriangle& r,
                      bool surfaces, float share) {
  // For a wide triangle y[0] carries its number in the store, not a row; numbering starts at 1.
  VELTRA_ASSERT(r.y[0] >= 1 && static_cast<std::size_t>(r.y[0]) < corners.store.Triangles.size());
  const ModelTriangle& t = corners.store.Triangles[static_cast<std::size_t>(r.y[0])];
  const std::int32_t v[3] = {t.vertex1, t.vertex2, t.vertex3};
  const SurfacePoint s[3] = {corners.At(v[0]), corners.At(v[1]), corners.At(v[2])};
  const double k[3] = {corners.Key(v[0]), corners.Key(v[1]), corners.Key(v[2])};
  PixelPoint p[8];
  const int n = ToPixelPolygon(s, 3, p);
  // The plane goes through the unclipped corners, so clipping the polygon to p leaves the keys of
  // its pixels as they were.
  const WideKeyPlane plane = WideKeyPlaneOf(s, k);
  DrawDepthPolygon(band, p, n, r.outline, surfaces ? &r.fill : nullptr, plane.tolerance + share,
                   [&plane](std::int64_t x, std::int64_t y) { return plane.At(x, y); });
}

void DrawTriangle(DepthBand& band, const Corners& corners, const DepthTriangle& r, float share) {
  const bool surfaces = corners.view.DisplayType == 3;
  if (r.x[0] == kWideTriangle)
    DrawWideTriangle(band, corners, r, surfaces, share);
  else
    DrawDepthTriangle(band, r, surfaces, share);
}

std::size_t BandCount(const RasterSurface& surface, std::size_t items) {
  // Below this a frame is drawn faster than the helper threads wake up.
  if (items < 20000 || surface.height() < 32) return 1;
  // Keeps bands at least 16 rows high: 100 rows give at most 6 bands, and the 32 rows required
  // above allow 2.
  return std::min<std::size_t>(FrameWorkers(), static_cast<std::size_t>(surface.height()) / 16);
}

// Cuts [first, last) into pieces, prepares them side by side and sets the frame's share of
// the tolerance from the largest key they hold; returns how many lists it filled.
template <class Record, class Prepare>
std::size_t PrepareAll(DepthMemory& depth, std::vector<std::vector<Record>>& lists,
                       std::size_t first, std::size_t last, Prepare prepare) {
  const std::size_t count = last > first ? last - first : 0;
  // One piece per full grain, but at least one and no more than the workers: 40000 items give at
  // most 2.
  const std::size_t pieces = std::min(FrameWorkers(), std::max<std::size_t>(1, count / kGrain));
  // Lists are grown here but not shrunk, so those past the returned count may still hold an
  // earlier frame's records and must not be drawn.
  if (lists.size() < pieces) lists.resize(pieces);
  std::vector<float> largest(pieces, 0.0f);
  RunTasks(pieces, [&](std::size_t k) {
    // Neighbouring pieces meet without gap or overlap: 10 items in 3 pieces from 0 split into 0-3,
    // 3-6 and 6-10. Piece k fills list k, so reading the lists in turn gives the store's order.
    largest[k] = prepare(first + count * k / pieces, first + count * (k + 1) / pieces, lists[k]);
  });
  // A largest key of 512 gives a share of 0.5.
  depth.share = static_cast<float>(kKeyShare * *std::max_element(largest.begin(), largest.end()));
  return pieces;
}

void SizeBuffers(const RasterSurface& target, DepthMemory& depth) {
  const auto pixels =
      static_cast<std::size_t>(target.width()) * static_cast<std::size_t>(target.height());
  depth.stamps.resize(pixels);
  depth.front.resize(pixels);
}

// Each band clears its own rows of the stamps and the front, then draws.
template <class DrawBand>
void DrawBands(RasterSurface& target, DepthMemory& depth, std::size_t bands, DrawBand draw) {
  // Sized before the tasks start, because each band keeps raw pointers into these buffers that a
  // resize could invalidate.
  SizeBuffers(target, depth);
  const int h = target.height();
  RunTasks(bands, [&](std::size_t b) {
    // Every row belongs to exactly one band, so the tasks write disjoint pixels, and bands may
    // give out the same stamp numbers without mixing them up.
    const int y0 = static_cast<int>(static_cast<std::size_t>(h) * b / bands);
    const int y1 = static_cast<int>(static_cast<std::size_t>(h) * (b + 1) / bands);
    DepthBand band = DepthBandOf(target, depth, y0, y1);
    ClearDepthBand(band);
    draw(band, b);
  });
}

void DrawDiscs(const ModelStore& store, const ViewState& view, RasterSurface& target,
               DepthMemory& depth) {
  const std::size_t n = store.DrawPoints.size();
  // Element 0 is not drawn; the upper bound of at least 1 makes the range empty for an empty
  // store.
  const std::size_t chunks =
      PrepareAll(depth, depth.discLists, 1, std::max<std::size_t>(n, 1),
                 [&](std::size_t b, std::size_t e, std::vector<DepthDisc>& out) {
                   return PrepareDiscs(store, view, b, e, out);
                 });
  const std::size_t bands = BandCount(target, n);
  // Each band gets a shapes object of its own, as the tasks run side by side and drawing a disc
  // may change it.
  if (depth.shapes.size() < bands) depth.shapes.resize(bands);
  DrawBands(target, depth, bands, [&](DepthBand& band, std::size_t b) {
    // Order matters even with a depth test: of two fragments within tolerance of each other, the
    // later one takes the pixel.
    for (std::size_t c = 0; c < chunks; ++c)
      for (const DepthDisc& d : depth.discLists[c])
        DrawDepthDisc(band, d, depth.share, depth.shapes[b]);
  });
}

std::size_t PrepareAllTriangles(const Corners& corners, const TriangleStyle& style,
                                DepthMemory& depth) {
  return PrepareAll(depth, depth.triangleLists, 1,
                    std::max<std::size_t>(corners.store.Triangles.size(), 1),
                    [&](std::size_t b, std::size_t e, std::vector<DepthTriangle>& out) {
                      return PrepareTriangles(corners, style, b, e, out);
                    });
}

void DrawTriangles(const Corners& corners, const TriangleStyle& style, RasterSurface& target,
                   DepthMemory& depth) {
  const std::size_t chunks = PrepareAllTriangles(corners, style, depth);
  DrawBands(target, depth, BandCount(target, corners.store.Triangles.size()),
            [&](DepthBand& band, std::size_t) {
              for (std::size_t c = 0; c < chunks; ++c)
                for (const DepthTriangle& r : depth.triangleLists[c])
                  DrawTriangle(band, corners, r, depth.share);
            });
}

}  // namespace

// Triangles are read from the coordinates already packed in memory, so both packings must have run
// for this frame. Only stamps and front are cleared here, not the picture's colours, and display
// types other than 1, 2 and 3 draw nothing.
void DrawDepthTested(const ModelStore& store, const ViewState& view, RasterSurface& target,
                     FrameMemory& memory) {
  VELTRA_ASSERT(DrawPointsInStep(store));
  if (view.DisplayType == 1) DrawDiscs(store, view, target, memory.depth);
  if (!TrianglesMode(view)) return;
  DrawTriangles(CornersOf(store, view, memory), FrameStyleOf(store, view, memory), target,
                memory.depth);
}

void BeginDepthTested(const ModelStore& store, const ViewState& view, RasterSurface& target,
                      FrameMemory& memory) {
  DepthMemory& depth = memory.depth;
  // The frame's share of the tolerance, from the same records as a frame drawn whole.
  if (view.DisplayType == 1)
    PrepareAll(depth, depth.discLists, 1, std::max<std::size_t>(store.DrawPoints.size(), 1),
               [&](std::size_t b, std::size_t e, std::vector<DepthDisc>& out) {
                 return PrepareDiscs(store, view, b, e, out);
               });
  if (TrianglesMode(view)) {
    // Both packings come before CornersOf, which checks their sizes and keeps a pointer to the
    // working coordinates.
    PackScreenCoords(store, memory.coords);
    PackWorkingCoords(store, memory.coords);
    PrepareAllTriangles(CornersOf(store, view, memory), FrameStyleOf(store, view, memory), depth);
  }
  SizeBuffers(target, depth);
  // Single steps treat the whole picture as one band, so one stamp sequence and one shapes object
  // serve them.
  DepthBand band = DepthBandOf(target, depth, 0, target.height());
  ClearDepthBand(band);
  if (depth.shapes.empty()) depth.shapes.resize(1);
}

// Draws the element at index over what earlier calls left. The caller keeps stamp between calls,
// from 0 after BeginDepthTested: were it reset midway, pixels stamped by an earlier primitive
// could pass for the new one's.
bool DrawOneDepthTested(const ModelStore& store, const ViewState& view, RasterSurface& target,
                        FrameMemory& memory, std::size_t index, std::uint32_t& stamp) {
  DepthMemory& depth = memory.depth;
  SizeBuffers(target, depth);
  DepthBand band = DepthBandOf(target, depth, 0, target.height());
  band.stamp = stamp;
  bool drawn = false;
  if (view.DisplayType == 1 && index < store.DrawPoints.size()) {
    DepthDisc disc;
    if (DepthDiscOf(ProjectionRuleOf(store, view), view, store.DrawPoints[index], disc))
      DrawDepthDisc(band, disc, depth.share, depth.shapes.at(0));
    // The result tells whether the frame has this primitive, not whether pixels changed: a disc
    // whose box is not finite still counts.
    drawn = true;
  } else if (TrianglesMode(view) && index < store.Triangles.size()) {
    const TriangleStyle style = FrameStyleOf(store, view, memory);
    drawn = style.drawn(store.Triangles[index]);
    DepthTriangle r;
    const Corners corners = CornersOf(store, view, memory);
    if (DepthTriangleOf(corners, style, index, r)) DrawTriangle(band, corners, r, depth.share);
  }
  stamp = band.stamp;
  return drawn;
}

}  // namespace veltra
