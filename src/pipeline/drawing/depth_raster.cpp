#include "pipeline/drawing/depth_raster.h"

#include <algorithm>
#include <utility>

#include "model/check.h"
#include "pipeline/depth/depth_pixels.h"
#include "pipeline/depth/depth_records.h"
#include "pipeline/depth/ordered_discs.h"
#include "pipeline/drawing/banded_drawing.h"
#include "pipeline/drawing/frame_memory.h"
#include "pipeline/drawing/frame_picture.h"
#include "pipeline/drawing/shading.h"
#include "pipeline/workers/worker_pool.h"

namespace veltra {
namespace {

constexpr std::size_t kGrain = 16384;

bool TrianglesMode(const ViewState& view) { return view.DisplayType == 2 || view.DisplayType == 3; }

Corners CornersOf(const ModelStore& store, const ViewState& view) {
  return {store, view, ProjectionRuleOf(store, view)};
}

// The rounding share of a frame whose largest key drawn is largest (see DepthShare).
DepthShare ShareOf(const ProjectionRule& rule, float largest) {
  if (rule.perspective) return {0, true};
  return {static_cast<float>(kKeyShare * largest), false};
}

// A triangle the guard clipped, worked out again from its number, with its key plane in double
// precision about its first corner.
void DrawWideTriangle(const DepthBand& band, const Corners& corners, const DepthTriangle& r,
                      bool surfaces, DepthShare share) {
  VELTRA_ASSERT(r.y[0] >= 1 && static_cast<std::size_t>(r.y[0]) < corners.store.Triangles.size());
  const ModelTriangle& t = corners.store.Triangles[static_cast<std::size_t>(r.y[0])];
  const std::int32_t v[3] = {t.vertex1, t.vertex2, t.vertex3};
  const SurfacePoint s[3] = {corners.At(v[0]), corners.At(v[1]), corners.At(v[2])};
  const double k[3] = {corners.Key(v[0]), corners.Key(v[1]), corners.Key(v[2])};
  PixelPoint p[8];
  const int n = ToPixelPolygon(s, 3, p);
  const WideKeyPlane plane = WideKeyPlaneOf(s, k);
  const float tolerance = plane.tolerance + share.Of(plane.lowest, plane.highest);
  DrawDepthPolygon(band, p, n, r.outline, surfaces ? &r.fill : nullptr, tolerance,
                   [&plane](std::int64_t x, std::int64_t y) { return plane.At(x, y); });
}

void DrawTriangle(const DepthBand& band, const Corners& corners, const DepthTriangle& r,
                  DepthShare share) {
  const bool surfaces = corners.view.DisplayType == 3;
  if (r.x[0] == kWideTriangle)
    DrawWideTriangle(band, corners, r, surfaces, share);
  else
    DrawDepthTriangle(band, r, surfaces, share);
}

std::size_t BandCount(const RasterSurface& surface, std::size_t items) {
  // Below this a frame is drawn faster than the helper threads wake up.
  if (items < 20000 || surface.height() < 32) return 1;
  return std::min<std::size_t>(FrameWorkers(), static_cast<std::size_t>(surface.height()) / 16);
}

// Cuts [first, last) into pieces, runs part(k, begin, end) on them side by side, each giving
// the largest key of its records, and sets the share of the tolerance from those; returns how
// many pieces there were.
template <class Part>
std::size_t ShareOverPieces(DepthMemory& depth, const ProjectionRule& rule, std::size_t first,
                            std::size_t last, Part part) {
  const std::size_t count = last > first ? last - first : 0;
  const std::size_t pieces = std::min(FrameWorkers(), std::max<std::size_t>(1, count / kGrain));
  std::vector<float> largest(pieces, 0.0f);
  RunTasks(pieces, [&](std::size_t k) {
    largest[k] = part(k, first + count * k / pieces, first + count * (k + 1) / pieces);
  });
  depth.share = ShareOf(rule, *std::max_element(largest.begin(), largest.end()));
  return pieces;
}

// The discs of DrawPoints in lists, one per piece; returns how many lists it filled.
std::size_t PrepareAllDiscs(const ModelStore& store, const ViewState& view, DepthMemory& depth) {
  if (depth.discLists.size() < FrameWorkers()) depth.discLists.resize(FrameWorkers());
  return ShareOverPieces(depth, ProjectionRuleOf(store, view), 1,
                         std::max<std::size_t>(store.DrawPoints.size(), 1),
                         [&](std::size_t k, std::size_t b, std::size_t e) {
                           return PrepareDiscs(store, view, b, e, depth.discLists[k]);
                         });
}

void SizeBuffers(const RasterSurface& target, DepthMemory& depth) {
  depth.front.resize(static_cast<std::size_t>(target.width()) *
                     static_cast<std::size_t>(target.height()));
}

// Rows [first, last) of band b of bands over a picture of h rows.
std::pair<int, int> RowsOfBand(int h, std::size_t b, std::size_t bands) {
  return {static_cast<int>(static_cast<std::size_t>(h) * b / bands),
          static_cast<int>(static_cast<std::size_t>(h) * (b + 1) / bands)};
}

// Each band clears its own rows of the picture and of the front, then draws.
template <class DrawBand>
void DrawBands(RasterSurface& target, DepthMemory& depth, std::size_t bands, DrawBand draw) {
  SizeBuffers(target, depth);
  const std::uint32_t back = ToPixel(target.backColor());
  RunTasks(bands, [&](std::size_t b) {
    const auto [y0, y1] = RowsOfBand(target.height(), b, bands);
    DepthBand band = DepthBandOf(target, depth, y0, y1);
    ClearDepthBand(band, back);
    draw(band, b);
  });
}

// Every pixel of the first chunks lists of discs counted, band by band (the counts of
// painter's order, which do not depend on it), on counts all 0.
void CountAllDiscs(RasterSurface& target, DepthMemory& depth, std::size_t chunks,
                   std::size_t bands) {
  SizeBuffers(target, depth);
  RunTasks(bands, [&](std::size_t b) {
    const auto [y0, y1] = RowsOfBand(target.height(), b, bands);
    const DepthBand band = DepthBandOf(target, depth, y0, y1);
    for (std::size_t c = 0; c < chunks; ++c)
      for (const DepthDisc& d : depth.discLists[c]) CountDisc(band, d, depth.shapes[b]);
    SumDiscCounts(band);
  });
}

// The discs of DrawPoints depth-tested in bands, counted on depth.counter when it is set
// (then only the counts are wanted). Discs in order of depth are let through everywhere
// (ordered_discs.h): painted in reverse, or counted without the test.
void DrawDiscs(const ModelStore& store, const ViewState& view, RasterSurface& target,
               DepthMemory& depth) {
  const std::size_t chunks = PrepareAllDiscs(store, view, depth);
  const std::size_t bands = BandCount(target, store.DrawPoints.size());
  if (depth.shapes.size() < bands) depth.shapes.resize(bands);
  if (InDepthOrder(depth.discLists, chunks, depth.share)) {
    if (depth.counter != nullptr) {
      CountAllDiscs(target, depth, chunks, bands);
      return;
    }
    if (depth.covers.size() < bands) depth.covers.resize(bands);
    SizeBuffers(target, depth);
    const std::uint32_t back = ToPixel(target.backColor());
    RunTasks(bands, [&](std::size_t b) {
      const auto [y0, y1] = RowsOfBand(target.height(), b, bands);
      DrawDiscsInDepthOrder(DepthBandOf(target, depth, y0, y1), depth.discLists, chunks,
                            depth.share, back, depth.covers[b], depth.shapes[b]);
    });
    return;
  }
  // Most discs of a large model lie behind others: their runs are passed by over the floors.
  const std::size_t runs = static_cast<std::size_t>((target.width() + kFloorRun - 1) >> kFloorShift);
  depth.floors.resize(runs * static_cast<std::size_t>(target.height()));
  DrawBands(target, depth, bands, [&](DepthBand& band, std::size_t b) {
    BeginDepthFloors(band, depth.floors);
    for (std::size_t c = 0; c < chunks; ++c)
      for (const DepthDisc& d : depth.discLists[c])
        DrawDepthDisc(band, d, depth.share, depth.shapes[b]);
  });
}

// A triangle of the draw list: one the guard clipped is worked out again from the model.
void DrawListed(const DepthBand& band, const Corners& corners, const TriangleStyle& style,
                const SmallTriangleMasks* small, const PixelTriangle& r, const CornerKeys& keys,
                DepthShare share) {
  if (r.x[0] != kWideTriangle) {
    if (ReachesBand(band, r)) DrawListedTriangle(band, small, r, keys, style.surfaces, share);
    return;
  }
  VELTRA_ASSERT(r.y[0] >= 1 && static_cast<std::size_t>(r.y[0]) < corners.store.Triangles.size());
  DepthTriangle d;
  if (DepthTriangleOf(corners, style, static_cast<std::size_t>(r.y[0]), d))
    DrawTriangle(band, corners, d, share);
}

// The frame's draw list with the keys beside it (see depth_list.h), in bands.
void DrawTriangles(const Corners& corners, const TriangleStyle& style, RasterSurface& target,
                   FrameMemory& memory) {
  DepthMemory& depth = memory.depth;
  const StripLists<PixelTriangle>& lists = memory.triangleLists;
  const std::size_t chunks = lists.pieces();
  VELTRA_ASSERT(depth.keyed || chunks == 0);
  VELTRA_ASSERT(lists.strips() == 1);
  float largest = 0;
  std::size_t drawn = 0;
  for (std::size_t c = 0; c < chunks; ++c) {
    VELTRA_ASSERT(depth.keyLists[c].keys.size() == lists.List(c, 0).size());
    largest = std::max(largest, depth.keyLists[c].largest);
    drawn += lists.List(c, 0).size();
  }
  depth.share = ShareOf(corners.rule, largest);
  const SmallTriangleMasks* small = SmallTriangleTable();
  DrawBands(target, depth, BandCount(target, drawn), [&](DepthBand& band, std::size_t) {
    for (std::size_t c = 0; c < chunks; ++c) {
      const std::vector<PixelTriangle>& records = lists.List(c, 0);
      const CornerKeys* keys = depth.keyLists[c].keys.data();
      for (std::size_t i = 0; i < records.size(); ++i)
        DrawListed(band, corners, style, small, records[i], keys[i], depth.share);
    }
  });
}

}  // namespace

void DrawDepthTested(const ModelStore& store, const ViewState& view, RasterSurface& target,
                     FrameMemory& memory) {
  VELTRA_ASSERT(DrawPointsInStep(store));
  if (view.DisplayType == 1) DrawDiscs(store, view, target, memory.depth);
  if (!TrianglesMode(view)) return;
  DrawTriangles(CornersOf(store, view), FrameStyleOf(store, view, memory), target, memory);
}

void CountDiscs(const ModelStore& store, const ViewState& view, RasterSurface& target,
                FrameMemory& memory) {
  VELTRA_ASSERT(DrawPointsInStep(store));
  DepthMemory& depth = memory.depth;
  struct Counting {
    DepthMemory& depth;
    ~Counting() { depth.counter = nullptr; }
  } counting{depth};
  depth.counter = &depth.paints;
  if (view.DepthTest != 0) {
    DrawDiscs(store, view, target, depth);
    return;
  }
  const std::size_t chunks = PrepareAllDiscs(store, view, depth);
  const std::size_t bands = BandCount(target, store.DrawPoints.size());
  if (depth.shapes.size() < bands) depth.shapes.resize(bands);
  CountAllDiscs(target, depth, chunks, bands);
}

void BeginDepthTested(const ModelStore& store, const ViewState& view, RasterSurface& target,
                      FrameMemory& memory) {
  DepthMemory& depth = memory.depth;
  // The share of the tolerance, from the same records as a frame drawn whole.
  const Corners corners = CornersOf(store, view);
  depth.share = ShareOf(corners.rule, 0);
  if (view.DisplayType == 1) PrepareAllDiscs(store, view, depth);
  if (TrianglesMode(view) && !depth.share.own) {
    const TriangleStyle style = FrameStyleOf(store, view, memory);
    ShareOverPieces(depth, corners.rule, 1, std::max<std::size_t>(store.Triangles.size(), 1),
                    [&](std::size_t, std::size_t b, std::size_t e) {
                      return LargestTriangleKey(corners, style, b, e);
                    });
  }
  SizeBuffers(target, depth);
  DepthBand band = DepthBandOf(target, depth, 0, target.height());
  ClearDepthBand(band, ToPixel(target.backColor()));
  if (depth.shapes.empty()) depth.shapes.resize(1);
}

bool DrawOneDepthTested(const ModelStore& store, const ViewState& view, RasterSurface& target,
                        FrameMemory& memory, std::size_t index) {
  DepthMemory& depth = memory.depth;
  SizeBuffers(target, depth);
  DepthBand band = DepthBandOf(target, depth, 0, target.height());
  bool drawn = false;
  if (view.DisplayType == 1 && index < store.DrawPoints.size()) {
    DepthDisc disc;
    if (DepthDiscOf(ProjectionRuleOf(store, view), view, store.DrawPoints[index], disc))
      DrawDepthDisc(band, disc, depth.share, depth.shapes.at(0));
    drawn = true;
  } else if (TrianglesMode(view) && index < store.Triangles.size()) {
    const TriangleStyle style = FrameStyleOf(store, view, memory);
    drawn = style.drawn(store.Triangles[index]);
    DepthTriangle r;
    const Corners corners = CornersOf(store, view);
    if (DepthTriangleOf(corners, style, index, r)) DrawTriangle(band, corners, r, depth.share);
  }
  return drawn;
}

}  // namespace veltra
