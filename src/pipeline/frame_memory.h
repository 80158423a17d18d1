#pragma once
// Every buffer a frame works in, owned by the caller (the program state keeps one) and passed
// to the frame, so nothing of a frame's memory hides in the pipeline. The buffers only grow:
// turning a model allocates nothing after its first frames. One FrameMemory serves one frame
// at a time.
#include <cstdint>
#include <vector>

#include "model/model_records.h"
#include "pipeline/depth_keys.h"
#include "pipeline/depth_raster.h"
#include "pipeline/draw_list.h"
#include "pipeline/ellipse_shapes.h"
#include "pipeline/frame_coords.h"
#include "pipeline/frame_stats.h"

namespace veltra {

struct FrameMemory {
  // The coordinates of every point as the frame's first pass leaves them (see FrameCoords);
  // the drawing reads its corners from here.
  FrameCoords coords;
  // The depth sort's (key, index) words, and the plain pairs of a frame whose keys are not
  // all numbers.
  std::vector<std::uint64_t> keys;
  std::vector<DepthKey> plainKeys;
  // The records in their new order, swapped with Triangles after the sort.
  std::vector<ModelTriangle> triangles;
  // The draw list in whole pixels, one list per piece of the preparation.
  std::vector<std::vector<PixelTriangle>> triangleLists;
  std::vector<std::vector<PixelDisc>> discLists;
  // One cache of disc shapes per band of the picture.
  std::vector<EllipseShapes> shapes;
  // The laboratory's switches: the depth-tested drawing, the shaded fill of every triangle
  // (indexed like Triangles), and what the frame noted about itself.
  DepthMemory depth;
  std::vector<std::int32_t> shadedFills;
  FrameStats stats;
};

}  // namespace veltra
