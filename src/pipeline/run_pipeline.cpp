#include "pipeline/fast_frame.h"
#include "pipeline/pipeline.h"

namespace veltra {

void RunPipeline(ModelStore& store, const ViewState& view, Surface& surface, const float& angle) {
  RunFrameGeometry(store, view, &angle);
  DrawModel(store, view, surface);
}

void RunShortPipeline(ModelStore& store, const ViewState& view, Surface& surface) {
  surface.Clear();
  RunFrameGeometry(store, view, nullptr);
  DrawModel(store, view, surface);
  surface.Show();
}

}  // namespace veltra
