/*
 * Makes a frame in two steps that share one coordinate buffer: RunFrameGeometry gets it first,
 * then DrawFrame draws with it.
 */
#include "pipeline/banded_drawing.h"
#include "pipeline/fast_frame.h"
#include "pipeline/pipeline.h"

namespace veltra {
namespace {

// Each thread keeps its own buffer from frame to frame, so concurrent calls share no coordinates.
FrameCoords& Coords() {
  thread_local FrameCoords coords;
  return coords;
}

}  // namespace

void RunPipeline(ModelStore& store, const ViewState& view, Surface& surface, const float& angle) {
  FrameCoords& coords = Coords();
  RunFrameGeometry(store, view, &angle, &coords);
  DrawFrame(store, view, surface, &coords);
}

void RunShortPipeline(ModelStore& store, const ViewState& view, Surface& surface) {
  surface.Clear();
  FrameCoords& coords = Coords();
  RunFrameGeometry(store, view, nullptr, &coords);
  DrawFrame(store, view, surface, &coords);
  surface.Show();
}

}  // namespace veltra
