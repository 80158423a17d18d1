// The replay: the frame drawn again one primitive at a time.
#include "pipeline/frame/frame_replay.h"

#include <gtest/gtest.h>

#include "pipeline/frame/pipeline.h"
#include "pipeline/raster/raster_surface.h"
#include "pipeline_fixtures.h"
#include "recording_surface.h"

namespace veltra {
namespace {

// Takes the length from a, so both surfaces must have the same size, as the 160 x 120 pairs below
// do.
bool SamePixels(const RasterSurface& a, const RasterSurface& b) {
  return std::equal(a.data(), a.data() + a.width() * a.height(), b.data());
}

// Rows that leave out projection get 0; the two perspective rows set it to 1.
struct ReplayCase {
  const char* name;
  std::int32_t display, depthTest, shading, projection = 0;
};

// Replayed to its end in steps of any size, the picture is the frame's own, in every mode,
// painter's order or depth-tested, shaded or not; the steps count only what the frame draws.
TEST(Replay, EndsOnTheFramesPictureWhateverTheSteps) {
  ModelStore store;
  testing::BuildRandomModel(store, 21, 1200, 900, 70, 12);
  const ReplayCase cases[] = {
      {"surfaces", 3, 0, 0}, {"surfaces shaded", 3, 0, 1}, {"surfaces depth-tested", 3, 1, 1},
      {"lines", 2, 0, 0},    {"points", 1, 0, 0},          {"points depth-tested", 1, 1, 0},
      {"surfaces depth-tested, perspective", 3, 1, 1, 1},
      {"points depth-tested, perspective", 1, 1, 0, 1}};
  for (const ReplayCase& c : cases) {
    SCOPED_TRACE(c.name);
    ViewState view = testing::TestView(80, 60);
    view.DisplayType = c.display;
    view.DepthTest = c.depthTest;
    view.Shading = c.shading;
    view.Projection = c.projection;
    view.POV = 200;
    view.Gradient = 1;
    RasterSurface frame(160, 120);
    FrameMemory memory;
    RunShortPipeline(store, view, frame, memory);
    const std::int64_t length = ReplayLength(store, view);
    // Points mode takes one step per point, lines mode one per triangle, and surfaces one per
    // triangle whose facing is positive. Facing is read as the frame above left it, so the frame
    // has to run first.
    std::int64_t expected = store.PointCount();
    if (c.display != 1) {
      expected = 0;
      for (std::size_t j = 1; j < store.Triangles.size(); ++j)
        expected += c.display == 2 || store.Triangles[j].facing > 0;
    }
    EXPECT_EQ(length, expected);
    for (std::int64_t step : {std::int64_t{1}, std::int64_t{37}, length}) {
      RasterSurface replay(160, 120);
      ReplayCursor cursor;
      BeginReplay(store, view, replay, memory, cursor);
      // Starts as the picture before any step, so when one step covers the whole length this is
      // still what gets compared as the unfinished picture.
      RasterSurface half = replay;
      // The target may pass the end while the cursor stops at it: with a length of 100 and steps
      // of 37 the targets are 37, 74 and 111, and the last leaves cursor.shown at 100.
      for (std::int64_t shown = step; cursor.shown < length; shown += step) {
        ReplayUpTo(store, view, replay, memory, cursor, shown);
        EXPECT_EQ(cursor.shown, std::min(shown, length));
        if (cursor.shown <= length / 2) half = replay;
      }
      EXPECT_TRUE(SamePixels(replay, frame)) << step;
      // Guards against a replay that paints everything at once, which the check on the final
      // picture would let through.
      EXPECT_FALSE(SamePixels(half, frame)) << step;
    }
  }
}

TEST(Replay, DrawsOnePrimitiveACallThroughAnySurface) {
  ModelStore store;
  testing::BuildCube(store);
  RotateAroundX(store, 0.5f);
  RotateAroundY(store, 0.5f);  // three faces in view
  ViewState view = testing::TestView(80, 60);
  FrameMemory memory;
  testing::RecordingSurface surface;
  RunShortPipeline(store, view, surface, memory);
  ReplayCursor cursor;
  BeginReplay(store, view, surface, memory, cursor);
  // Three visible faces of two triangles each.
  EXPECT_EQ(ReplayLength(store, view), 6);
  // Drops the calls of the full frame and of BeginReplay, leaving those of the next step.
  surface.calls.clear();
  ReplayUpTo(store, view, surface, memory, cursor, 2);
  // The surface is shown once per call, after its primitives, not once per primitive.
  EXPECT_EQ(surface.calls, (std::vector<std::string>{"polygon", "polygon", "show"}));
  // Continues from 2 and stops at 6, although 100 were asked for.
  ReplayUpTo(store, view, surface, memory, cursor, 100);
  EXPECT_EQ(cursor.shown, 6);
  view.DisplayType = 7;
  EXPECT_EQ(ReplayLength(store, view), 0);
}

}  // namespace
}  // namespace veltra
