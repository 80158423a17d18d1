// The frame's buffers given back when another model takes the place of the one whose frames
// grew them: the next model's frames, turning or not, and its drawings alone paint what they
// paint in buffers that kept the larger model's, and end holding what a frame memory that only
// ever drew the next model holds. With 1, 2, 3 and 7 workers (the lists are cut into strips
// only with more than one).
#include <gtest/gtest.h>

#include <functional>

#include "frame_comparison.h"
#include "pipeline/drawing/frame_memory.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/raster/raster_surface.h"
#include "pipeline_fixtures.h"
#include "support/forced_workers.h"

namespace veltra {
namespace {

using testing::SameBits;
using testing::SamePixels;

struct MemoryView {
  const char* name;
  std::function<void(ViewState&)> set;
};

const MemoryView kViews[] = {
    {"points sorted", [](ViewState& v) { v.DisplayType = 1; }},
    {"points depth tested", [](ViewState& v) { v.DisplayType = 1, v.DepthTest = 1; }},
    {"lines", [](ViewState& v) { v.DisplayType = 2; }},
    {"surfaces", [](ViewState& v) { v.DisplayType = 3; }},
    {"surfaces shaded", [](ViewState& v) { v.DisplayType = 3, v.Shading = 1; }},
    {"surfaces depth tested", [](ViewState& v) { v.DisplayType = 3, v.DepthTest = 1; }},
    {"surfaces painter's errors", [](ViewState& v) { v.DisplayType = 3, v.PainterErrors = 1; }},
    {"surfaces overdraw", [](ViewState& v) { v.DisplayType = 3, v.Overdraw = 1; }},
};

// The frames drawn of one model in `memory`: a turning frame, a drawing alone, a turning frame.
struct Drawn {
  RasterSurface first{240, 180}, alone{240, 180}, last{240, 180};
  ModelStore store;
};

Drawn DrawNext(const ViewState& view, FrameMemory& memory) {
  Drawn d;
  testing::BuildRandomModel(d.store, 7, 500, 700, 90, 30);
  for (RasterSurface* s : {&d.first, &d.alone, &d.last}) s->Clear();
  RunPipeline(d.store, view, d.first, view.Angle, memory);
  DrawModel(d.store, view, d.alone, memory);
  RunPipeline(d.store, view, d.last, view.Angle, memory);
  return d;
}

void ExpectSame(const Drawn& a, const Drawn& b) {
  EXPECT_TRUE(SamePixels(a.first, b.first));
  EXPECT_TRUE(SamePixels(a.alone, b.alone));
  EXPECT_TRUE(SamePixels(a.last, b.last));
  EXPECT_TRUE(SameBits(a.store.Triangles, b.store.Triangles));
  EXPECT_TRUE(SameBits(a.store.DrawPoints, b.store.DrawPoints));
}

TEST(FrameMemory, BuffersGivenBackForTheNextModelChangeNoPictureAndHoldOnlyItsOwn) {
  for (const std::size_t workers : testing::kWorkerCounts)
    for (const MemoryView& m : kViews) {
      SCOPED_TRACE(::testing::Message() << m.name << ", workers " << workers);
      const testing::ForcedWorkers forced(workers);
      ViewState view = testing::TestView(120, 90);
      view.DepthSort = 1;
      view.RotateX = view.RotateY = 1;
      m.set(view);
      FrameMemory kept, released, fresh;
      for (FrameMemory* memory : {&kept, &released}) {
        ModelStore larger;
        testing::BuildRandomModel(larger, 3, 6000, 9000, 90);
        RasterSurface picture(240, 180);
        picture.Clear();
        RunPipeline(larger, view, picture, view.Angle, *memory);
      }
      ReleaseModelBuffers(released);
      const Drawn inKept = DrawNext(view, kept);
      const Drawn inReleased = DrawNext(view, released);
      const Drawn inFresh = DrawNext(view, fresh);
      ExpectSame(inReleased, inKept);
      ExpectSame(inReleased, inFresh);
      EXPECT_EQ(ModelBufferBytes(released), ModelBufferBytes(fresh));
      EXPECT_GT(ModelBufferBytes(kept), ModelBufferBytes(released));
    }
}

}  // namespace
}  // namespace veltra
