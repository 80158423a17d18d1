// A drag about both axes drawn as one frame against the two short frames it stands for, in
// the plain pipeline: the model arrays and the picture after each drag step and after a
// turning frame that follows, for models whose equal depths make the order the first frame's
// sort leaves matter, with the frame's work cut for 1, 2, 3 and 7 workers.
#include <gtest/gtest.h>

#include <limits>

#include "frame_comparison.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/raster/raster_surface.h"
#include "support/forced_workers.h"
#include "pipeline_fixtures.h"
#include "reference_pipeline.h"

namespace veltra {
namespace {

using testing::SameBits;
using testing::SamePixels;

struct DragModel {
  const char* name;
  int points, triangles;
  float step;  // > 0: coordinates on a grid, so many depths are equal
  bool notNumbers;
};
void PrintTo(const DragModel& c, std::ostream* os) { *os << c.name; }
const DragModel kDragModels[] = {
    {"small", 2000, 3000, 0, false},
    {"small, many equal depths", 2000, 3000, 16, false},
    {"small, a depth not a number", 2000, 3000, 0, true},
    {"large, many equal depths", 60000, 100000, 2, false},
};

struct DragMode {
  std::int32_t display, sort, cull;
};
const DragMode kDragModes[] = {{3, 1, 1}, {3, 1, 0}, {3, 0, 1}, {2, 1, 0}, {1, 1, 0}, {1, 0, 0}};

ViewState DragView(const DragMode& m) {
  ViewState view = testing::TestView(200, 150);
  view.PowerOn = 0;
  view.DisplayType = m.display;
  view.DepthSort = m.sort;
  view.BackFace = m.cull;
  view.RotateX = view.RotateY = view.RotateZ = 1;
  return view;
}

void BuildDragModel(ModelStore& store, const DragModel& c) {
  testing::BuildRandomModel(store, 77, c.points, c.triangles, 150, 15, c.step);
  if (!c.notNumbers) return;
  store.Points[7].z = std::numeric_limits<float>::quiet_NaN();
}

void ExpectDragMatches(const DragModel& c, const DragMode& m, std::size_t workers) {
  SCOPED_TRACE(::testing::Message() << c.name << ", display " << m.display << " sort " << m.sort
                                    << " cull " << m.cull << ", workers " << workers);
  const testing::ForcedWorkers forced(workers);
  const ViewState view = DragView(m);
  ModelStore plain;
  BuildDragModel(plain, c);
  ModelStore fast = plain;
  RasterSurface ps(400, 300), fs(400, 300);
  FrameMemory memory;
  const float steps[][2] = {{0.1f, -0.06f}, {-0.04f, 0.0f}, {0.0f, 0.08f}};
  for (const auto& step : steps) {
    RotateAroundX(plain, step[0]);
    testing::ReferenceShortPipeline(plain, view, ps);
    RotateAroundY(plain, step[1]);
    testing::ReferenceShortPipeline(plain, view, ps);
    RunDragPipeline(fast, view, fs, step[0], step[1], memory);
    ASSERT_TRUE(SameBits(fast.Points.Settled(), plain.Points.Settled()));
    ASSERT_TRUE(SameBits(fast.DrawPoints, plain.DrawPoints));
    ASSERT_TRUE(SameBits(fast.Triangles, plain.Triangles));
    ASSERT_TRUE(SamePixels(fs, ps));
  }
  // The order the drag left is the one a turning frame sorts from.
  testing::ReferencePipeline(plain, view, ps, view.Angle);
  RunPipeline(fast, view, fs, view.Angle, memory);
  ASSERT_TRUE(SameBits(fast.Triangles, plain.Triangles));
  ASSERT_TRUE(SamePixels(fs, ps));
}

class DragFrame : public ::testing::TestWithParam<DragModel> {};

TEST_P(DragFrame, DrawsWhatTheTwoShortFramesLeave) {
  for (std::size_t workers : testing::kWorkerCounts)
    for (const DragMode& m : kDragModes) {
      ExpectDragMatches(GetParam(), m, workers);
      if (::testing::Test::HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(RandomModels, DragFrame, ::testing::ValuesIn(kDragModels),
                         [](const auto& row) { return testing::CaseNameOf(row.param.name); });

}  // namespace
}  // namespace veltra
