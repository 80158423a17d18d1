#include "model/check.h"
#include "pipeline/frame/banded_drawing.h"
#include "pipeline/frame/fast_frame.h"
#include "pipeline/frame/pipeline.h"

namespace veltra {

void RunPipeline(ModelStore& store, const ViewState& view, Surface& surface, const float& angle,
                 FrameMemory& memory) {
  VELTRA_ASSERT(DrawPointsInStep(store));
  BeginFrameStats(memory.stats, view.StageReadout != 0);
  RunFrameGeometry(store, view, &angle, memory);
  DrawFrame(store, view, surface, memory, true);
}

void RunShortPipeline(ModelStore& store, const ViewState& view, Surface& surface,
                      FrameMemory& memory) {
  VELTRA_ASSERT(DrawPointsInStep(store));
  surface.Clear();
  BeginFrameStats(memory.stats, view.StageReadout != 0);
  RunFrameGeometry(store, view, nullptr, memory);
  DrawFrame(store, view, surface, memory, true);
  surface.Show();
}

}  // namespace veltra
