#pragma once
// The records and buffers of the depth-tested drawing (see pipeline/drawing/depth_raster.h for
// how the test decides a pixel): its triangles and discs, the share of the tolerance, and the
// memory a frame keeps for it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/check.h"
#include "model/model_store.h"
#include "model/view_state.h"
#include "pipeline/bands/band_cover.h"
#include "pipeline/bands/draw_list.h"
#include "pipeline/depth/depth_list.h"
#include "pipeline/depth/paint_counts.h"
#include "pipeline/raster/ellipse_shapes.h"
#include "pipeline/raster/raster_surface.h"
#include "pipeline/workers/worker_pool.h"

namespace veltra {

// A triangle ready for the depth test. Its corners are whole pixels, and its key at pixel
// (x, y) is k0 + dx * (x - x[0]) + dy * (y - y[0]) held to [lowest, highest]. A triangle the
// guard clipped into more corners keeps its number instead (x[0] = kWideTriangle, y[0] its
// index in Triangles) and is worked out again where it is drawn.
struct DepthTriangle {
  std::int32_t x[3], y[3];
  float k0, dx, dy;
  float lowest, highest, tolerance;
  std::uint32_t outline, fill;
};

// A disc's box in whole pixels, its colour and its centre's key, standing for copies of the
// same disc drawn one after the other. The copies after the first change no pixel and no front
// (each reaches the front the first left, and pushes it no further: see DrawDepthDisc), yet
// each counts in the overdraw map where it is let through: where the first was.
struct DepthDisc {
  std::int32_t x1, y1, x2, y2;
  float key;
  std::uint32_t color;
  std::uint32_t copies = 1;
};

// The rounding share of a primitive's tolerance, a part of the size of the keys: far above the
// rounding of 4-byte reals, far below any gap between surfaces that a picture shows.
inline constexpr double kKeyShare = 1.0 / 1024;

// Under the parallel projection the keys are z, near 0 for a triangle that crosses z = 0 while
// their rounding comes from coordinates of the model's size: the share is the frame's, of the
// largest key drawn (the model is fitted to the window, so that is of the model's size).
// Under the perspective a key is 1 / the distance and its rounding is a part of the key itself,
// while one point at or behind the eye has a key hundreds of times the rest: the share is each
// primitive's own, of the largest key among its corners.
struct DepthShare {
  float frame = 0;
  bool own = false;

  // The share of a primitive whose corners' keys run from lowest to highest.
  float Of(float lowest, float highest) const {
    if (!own) return frame;
    return static_cast<float>(kKeyShare * std::max(std::fabs(lowest), std::fabs(highest)));
  }
};

struct DepthMemory {
  DepthShare share;  // the rounding part of the tolerance
  // Beside the frame's draw list (see depth_list.h), when keyed: the corners and keys of every
  // triangle in the order of the frame's pass over them (in place of FrameMemory::corners),
  // and the keys of each list of the draw list.
  bool keyed = false;
  std::vector<DepthCorner> corners;
  std::vector<DepthKeyList> keyLists;
  // The discs of points mode, one list per piece of their preparation.
  std::vector<std::vector<DepthDisc>> discLists;
  // Per pixel of the picture: the front; and the floors of its runs (see DepthBand).
  std::vector<float> front;
  std::vector<float> floors;
  std::vector<EllipseShapes> shapes;  // one per band
  std::vector<BandCover> covers;      // one per band, for discs in order of depth
  // The picture not shown while the map of painter's errors is drawn.
  RasterSurface other;
  // The overdraw map's paints and the culled faces' (see overdraw_map.h, culled_faces.h), and
  // while the depth test's paints are counted, what counts the pixels it lets through.
  PaintCounter paints;
  PaintCounter culled;
  PaintCounter* counter = nullptr;
};

// Before a draw list is made: whether its lists get the keys beside them.
inline void BeginDepthKeys(DepthMemory& depth, bool on) {
  depth.keyed = on;
  if (on && depth.keyLists.size() < FramePieces()) depth.keyLists.resize(FramePieces());
}
// While the draw list's lists are made, the keys beside piece k's list, or none when the list
// is made without them.
inline DepthKeyList* DepthKeysBeside(DepthMemory& depth, std::size_t piece) {
  if (!depth.keyed) return nullptr;
  VELTRA_ASSERT(piece < depth.keyLists.size());
  return &depth.keyLists[piece];
}

}  // namespace veltra
