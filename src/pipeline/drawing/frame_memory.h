#pragma once
// Every buffer a frame works in, owned by the caller (the program state keeps one) and passed
// to the frame, so nothing of a frame's memory hides in the pipeline. The buffers only grow:
// turning a model allocates nothing after its first frames. One FrameMemory serves one frame
// at a time.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/model_records.h"
#include "pipeline/bands/band_cover.h"
#include "pipeline/bands/draw_list.h"
#include "pipeline/bands/pixel_corners.h"
#include "pipeline/bands/strip_lists.h"
#include "pipeline/depth/depth_memory.h"
#include "pipeline/drawing/depth_keys.h"
#include "pipeline/drawing/frame_stats.h"
#include "pipeline/geometry/frame_coords.h"
#include "pipeline/raster/ellipse_shapes.h"

namespace veltra {

// The order the bands are painted in: reverse where large primitives cover the picture many
// times over (kByLoad), or as asked; the picture is the same either way.
enum class PaintOrder { kByLoad, kForward, kReverse };

struct FrameMemory {
  // The coordinates of every point as the frame's first pass leaves them (see FrameCoords);
  // the drawing reads its corners from here.
  FrameCoords coords;
  // A drawing without a frame before it: every point's screen position in whole pixels.
  PixelCorners pixelCorners;
  // The depth sort's (key, index) words, and the plain pairs of a frame whose keys are not
  // all numbers.
  std::vector<std::uint64_t> keys;
  std::vector<DepthKey> plainKeys;
  // A frame standing for two (a drag about both axes): each point's z after the first turn,
  // and each triangle's depth in the second frame while the first frame's order is sorted.
  std::vector<float> firstZ;
  std::vector<float> laterDepths;
  // The records in their new order, swapped with Triangles after the sort.
  std::vector<ModelTriangle> triangles;
  // The triangles' corners in whole pixels (and shaded fills), in the order of the pass over
  // the triangles.
  std::vector<FrameCorner> corners;
  // The draw list in whole pixels, in the pieces of its preparation and the strips of the
  // picture's rows (see strip_lists.h); none before the first.
  StripLists<PixelTriangle> triangleLists;
  StripLists<PixelDisc> discLists;
  // The rows of the last picture painted from the draw list: the next frame cuts its list's
  // strips for these (a picture of other rows makes its list anew).
  int pictureHeight = 0;
  // Per band of the picture: a cache of disc shapes, and what of the band is painted.
  std::vector<EllipseShapes> shapes;
  std::vector<BandCover> covers;
  PaintOrder order = PaintOrder::kByLoad;
  // The laboratory's switches: the depth-tested drawing, the shaded fill of every triangle
  // (indexed like Triangles), and what the frame noted about itself.
  DepthMemory depth;
  std::vector<std::int32_t> shadedFills;
  FrameStats stats;
};

// The buffers sized by a model's points and triangles given back, for a model that replaces
// the one whose frames grew them: kept, a 3,000,000-point model's points-mode buffers would
// stay beside a small model's. Every frame and drawing makes these anew, so the next picture
// is the same; what is sized by the picture (the depth front, the picture not shown, the
// bands' caches) and the last frame's figures stay.
void ReleaseModelBuffers(FrameMemory& memory);
// The bytes ReleaseModelBuffers gives back (the buffers' capacities).
std::size_t ModelBufferBytes(const FrameMemory& memory);

}  // namespace veltra
