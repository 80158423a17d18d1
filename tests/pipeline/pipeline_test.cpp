#include "pipeline/pipeline.h"

#include <gtest/gtest.h>

#include <cstring>

#include "pipeline/raster_surface.h"
#include "pipeline_fixtures.h"
#include "recording_surface.h"
#include "reference_pipeline.h"

namespace veltra {
namespace {

using testing::BuildModel;

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool SamePixels(const RasterSurface& a, const RasterSurface& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.data(), a.data() + a.width() * a.height(), b.data());
}

TEST(Pipeline, RotationFlagsCountAsOnForAnyValueButZero) {
  FrameMemory memory;
  for (std::int32_t flag : {0, 1, 2, -1}) {
    ModelStore store;
    BuildModel(store, {{10, 20, 30}}, {});
    ViewState view = testing::TestView(0, 0);
    view.RotateX = flag;
    view.RotateY = view.RotateZ = 0;
    testing::RecordingSurface s;
    const float angle = 0.5f;
    RunPipeline(store, view, s, angle, memory);
    EXPECT_EQ(store.Points[1].x == 10 && store.Points[1].y == 20, flag == 0) << flag;
    EXPECT_EQ(store.Points[1].y != 20, flag != 0) << flag;
  }
}

TEST(Pipeline, SortAndCullSwitchesCountOnlyForOne) {
  FrameMemory memory;
  for (std::int32_t flag : {1, 2, -1}) {
    SCOPED_TRACE(flag);
    ModelStore store;
    BuildModel(store, {{0, 0, 9}, {0, 0, 1}, {5, 0, 1}, {0, 5, 1}},
               {{1, 1, 1}, {2, 3, 4}});
    ViewState view = testing::TestView(0, 0);
    view.DisplayType = 3;
    view.DepthSort = flag;
    view.BackFace = flag;
    store.Triangles[1].facing = 42;
    testing::RecordingSurface s;
    RunShortPipeline(store, view, s, memory);
    const bool on = flag == 1;
    EXPECT_EQ(store.Triangles[1].vertex1, on ? 2 : 1);  // sorted: the near one last
    EXPECT_EQ(store.Triangles[on ? 2 : 1].facing, on ? 0 : 42);
  }
}

TEST(Pipeline, WithoutRotationTheFullFrameDrawsTheShortFramesPicture) {
  FrameMemory memory;
  ModelStore a, b;
  testing::BuildRandomModel(a, 3, 300, 500, 25);
  b = a;
  ViewState view = testing::TestView(40, 30);
  view.RotateX = view.RotateY = view.RotateZ = 0;
  RasterSurface sa(80, 60), sb(80, 60);
  RunPipeline(a, view, sa, view.Angle, memory);
  RunShortPipeline(b, view, sb, memory);
  EXPECT_TRUE(SamePixels(sa, sb));
  EXPECT_TRUE(SameBits(a.Points, b.Points));
  EXPECT_TRUE(SameBits(a.Triangles, b.Triangles));
}

TEST(Pipeline, UnsortedPointsModeCopiesEveryRecordWhole) {
  FrameMemory memory;
  ModelStore store;
  testing::BuildRandomModel(store, 4, 50, 0, 30);
  store.Points[7].screenX = 99;  // stale fields are copied too, then projected over
  ViewState view = testing::TestView(0, 0);
  view.DisplayType = 1;
  view.DepthSort = 0;
  view.RotateY = 1;
  testing::RecordingSurface s;
  RunPipeline(store, view, s, view.Angle, memory);
  for (std::size_t i = 1; i <= 50; ++i) {
    // Everything but the screen position, which the projection then writes into DrawPoints.
    ModelPoint copy = store.Points[i];
    copy.screenX = store.DrawPoints[i].screenX;
    copy.screenY = store.DrawPoints[i].screenY;
    EXPECT_EQ(std::memcmp(&copy, &store.DrawPoints[i], sizeof copy), 0) << i;
    EXPECT_EQ(store.DrawPoints[i].screenX, store.Points[i].x);
  }
  EXPECT_EQ(store.DrawPoints[1].endMarker, -1);
  EXPECT_EQ(store.DrawPoints[50].endMarker, 1);
}

TEST(Pipeline, TrianglesKeepTheLastSortsOrderOnceSortingIsOff) {
  FrameMemory memory;
  for (std::int32_t mode : {2, 3}) {
    ModelStore store;
    testing::BuildRandomModel(store, 5, 40, 60, 30);
    ViewState view = testing::TestView(0, 0);
    view.DisplayType = mode;
    view.RotateX = 1;
    testing::RecordingSurface s;
    RunPipeline(store, view, s, view.Angle, memory);
    const std::vector<ModelTriangle> sorted = store.Triangles;
    view.DepthSort = 0;
    const float turn = 1.3f;
    RunPipeline(store, view, s, turn, memory);
    ASSERT_EQ(store.Triangles.size(), sorted.size());
    for (std::size_t j = 1; j < sorted.size(); ++j)
      EXPECT_EQ(store.Triangles[j].vertex1, sorted[j].vertex1);
  }
}

TEST(Pipeline, TheShortFrameClearsFirstAndShowsLastAroundTheDrawing) {
  FrameMemory memory;
  ModelStore store;
  testing::BuildCube(store);
  ViewState view = testing::TestView(0, 0);
  view.DisplayType = 2;
  testing::RecordingSurface s;
  RunShortPipeline(store, view, s, memory);
  std::vector<std::string> expected = {"clear", "clear"};
  expected.insert(expected.end(), 12, "outline");
  expected.insert(expected.end(), {"show", "show"});
  EXPECT_EQ(s.calls, expected);
  s.calls.clear();
  RunPipeline(store, view, s, view.Angle, memory);
  expected.erase(expected.begin());
  expected.pop_back();
  EXPECT_EQ(s.calls, expected);
}

// The fast frame against the plain one: random models, every mode, several frames in a row,
// compared bit for bit in the model arrays and pixel for pixel on the surface.
struct ModeCase {
  std::int32_t display, sort, cull, projection, gradient, markers;
  float noLine;
  bool yUp = false;  // a model shown with y up the screen (STL)
};
const ModeCase kModes[] = {
    {1, 1, 0, 0, 0, 1, 0}, {1, 0, 1, 1, 1, 0, 0}, {2, 1, 1, 0, 0, 0, 0}, {2, 0, 0, 1, 1, 0, 0},
    {3, 1, 1, 0, 0, 0, 0}, {3, 1, 1, 1, 1, 0, 1}, {3, 0, 1, 0, 1, 1, 0}, {3, 1, 0, 0, 0, 0, 1},
    {0, 1, 1, 0, 0, 0, 0}, {3, 1, 1, 1, 0, 0, 0, true}, {1, 1, 0, 1, 0, 1, 0, true},
    {2, 0, 0, 0, 1, 0, 0, true},
};

TEST(Pipeline, FastFrameMatchesThePlainFrameOnRandomModels) {
  FrameMemory memory;
  struct Size {
    int points, triangles;
    float extent, spread;
  };
  for (const Size size : {Size{20, 30, 20, 20}, Size{3000, 5000, 200, 20}, Size{90000, 150000, 250, 3}}) {
    for (const ModeCase& m : kModes) {
      SCOPED_TRACE(::testing::Message() << size.triangles << " triangles, mode " << m.display
                                        << " sort " << m.sort << " cull " << m.cull << " projection "
                                        << m.projection << " y up " << m.yUp);
      ModelStore fast;
      testing::BuildRandomModel(fast, static_cast<std::uint32_t>(size.triangles + m.display), size.points,
                                size.triangles, size.extent, size.spread);
      fast.YUp = m.yUp;
      ModelStore plain = fast;
      ViewState view = testing::TestView(300, 200);
      view.DisplayType = m.display;
      view.DepthSort = m.sort;
      view.BackFace = m.cull;
      view.Projection = m.projection;
      view.Gradient = m.gradient;
      view.Markers = m.markers;
      view.NoLine = m.noLine;
      view.RotateX = 1;
      view.RotateY = 1;
      view.RotateZ = 1;
      RasterSurface fs(600, 400), ps(600, 400);
      for (int frame = 0; frame < 3; ++frame) {
        if (frame == 2) {
          RunShortPipeline(fast, view, fs, memory);
          testing::ReferenceShortPipeline(plain, view, ps);
        } else {
          const float angle = frame == 0 ? 0.02f : -0.37f;
          RunPipeline(fast, view, fs, angle, memory);
          testing::ReferencePipeline(plain, view, ps, angle);
        }
        ASSERT_TRUE(SameBits(fast.Points, plain.Points)) << "frame " << frame;
        ASSERT_TRUE(SameBits(fast.DrawPoints, plain.DrawPoints)) << "frame " << frame;
        ASSERT_TRUE(SameBits(fast.Triangles, plain.Triangles)) << "frame " << frame;
        ASSERT_TRUE(SamePixels(fs, ps)) << "frame " << frame;
      }
    }
  }
}

TEST(Pipeline, EmptyModelsRunInEveryMode) {
  FrameMemory memory;
  for (std::int32_t mode : {1, 2, 3}) {
    for (int kind = 0; kind < 3; ++kind) {
      ModelStore store;
      if (kind == 1) BuildModel(store, {}, {});
      if (kind == 2) {  // triangles but no points
        store.Triangles.assign(3, ModelTriangle{});
        store.Triangles[1] = {1, 2, 3, 0, 0, 0, 0};
        store.Triangles[2] = {-7, 0, 99, 0, 0, 0, 0};
      }
      ViewState view = testing::TestView(5, 5);
      view.DisplayType = mode;
      view.RotateX = view.RotateY = view.RotateZ = 1;
      RasterSurface s(10, 10);
      RunPipeline(store, view, s, view.Angle, memory);
      RunShortPipeline(store, view, s, memory);
      EXPECT_EQ(s.showCount(), 3u);
    }
  }
}

}  // namespace
}  // namespace veltra
