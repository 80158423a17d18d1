#include "pipeline/frame/pipeline.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <tuple>
#include <iterator>
#include <limits>
#include <vector>

#include "model/model_build.h"
#include "pipeline/raster/raster_surface.h"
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
  EXPECT_TRUE(SameBits(a.Points.Settled(), b.Points.Settled()));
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

// The fast frame against the plain one: random models, every display mode and switch,
// several frames in a row and a drawing alone, compared bit for bit in the model arrays and
// pixel for pixel on the surface. Each order of painting runs on a copy of its own: forward,
// reverse (with painted-through tiles skipped), and as the load picks. The large models sort
// on threads and paint in several bands; some models have many equal depths, so the
// quicksort's order of equal keys is checked through every path; one has points that are not
// numbers, which sends the sort down its plain path. Shaded surfaces take the fills of the
// plain shading (culled triangles and other modes none).
struct ModeCase {
  std::int32_t display, sort, cull, projection, gradient, markers;
  float noLine;
  bool yUp = false;  // a model shown with y up the screen (STL)
  std::int32_t shading = 0;
};

std::vector<ModeCase> EveryMode() {
  std::vector<ModeCase> modes;
  for (std::int32_t display : {1, 2, 3})
    for (unsigned bits = 0; bits < 128; ++bits)
      modes.push_back({display, std::int32_t(bits & 1), std::int32_t((bits >> 1) & 1),
                       std::int32_t((bits >> 2) & 1), std::int32_t((bits >> 3) & 1),
                       std::int32_t((bits >> 4) & 1), float((bits >> 5) & 1), ((bits >> 6) & 1) != 0});
  // Shaded: surfaces in every mode markers leave alone, a few of lines and points.
  for (std::int32_t display : {1, 2, 3})
    for (unsigned bits = 0; bits < (display == 3 ? 64u : 8u); ++bits)
      modes.push_back({display, std::int32_t(bits & 1), std::int32_t((bits >> 1) & 1),
                       std::int32_t((bits >> 2) & 1), std::int32_t((bits >> 3) & 1), 0,
                       float((bits >> 4) & 1), ((bits >> 5) & 1) != 0, 1});
  modes.push_back({0, 1, 1, 0, 0, 0, 0});
  return modes;
}
const ModeCase kSomeModes[] = {
    {1, 1, 0, 0, 0, 1, 0}, {1, 0, 1, 1, 1, 0, 0}, {2, 1, 1, 0, 0, 0, 0}, {2, 0, 0, 1, 1, 0, 0},
    {3, 1, 1, 0, 0, 0, 0}, {3, 1, 1, 1, 1, 0, 1}, {3, 0, 1, 0, 1, 1, 0}, {3, 1, 0, 0, 0, 0, 1},
    {0, 1, 1, 0, 0, 0, 0}, {3, 1, 1, 1, 0, 0, 0, true}, {1, 1, 0, 1, 0, 1, 0, true},
    {2, 0, 0, 0, 1, 0, 0, true},
    {3, 1, 1, 0, 0, 0, 0, false, 1}, {3, 1, 0, 1, 1, 0, 1, false, 1}, {3, 0, 1, 1, 1, 0, 0, true, 1},
    {3, 0, 0, 0, 0, 0, 1, false, 1}, {2, 1, 0, 1, 0, 0, 0, false, 1}, {1, 1, 0, 0, 1, 0, 0, false, 1},
};

struct ModelCase {
  const char* name;
  int points, triangles;
  float extent, spread, step;
  bool notNumbers;
  bool everyMode;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }
const ModelCase kModels[] = {
    {"tiny", 20, 30, 20, 20, 0, false, true},
    {"small", 3000, 5000, 200, 20, 0, false, true},
    {"small, many equal depths", 3000, 5000, 200, 20, 16, false, true},
    {"small, points not numbers", 3000, 5000, 200, 20, 0, true, false},
    {"large", 90000, 150000, 250, 3, 0, false, false},
    {"large, many equal depths", 90000, 150000, 250, 3, 2, false, false},
};

ViewState ViewOf(const ModeCase& m) {
  ViewState view = testing::TestView(300, 200);
  view.DisplayType = m.display;
  view.DepthSort = m.sort;
  view.BackFace = m.cull;
  view.Projection = m.projection;
  view.Gradient = m.gradient;
  view.Markers = m.markers;
  view.NoLine = m.noLine;
  view.Shading = m.shading;
  view.RotateX = view.RotateY = view.RotateZ = 1;
  return view;
}

void BuildCase(ModelStore& store, const ModelCase& c, std::uint32_t seed) {
  testing::BuildRandomModel(store, seed, c.points, c.triangles, c.extent, c.spread, c.step);
  if (!c.notNumbers) return;
  store.Points[5].z = std::numeric_limits<float>::quiet_NaN();
  store.Points[40].x = std::numeric_limits<float>::infinity();
  store.Points[41].z = -std::numeric_limits<float>::infinity();
}

constexpr PaintOrder kOrders[] = {PaintOrder::kByLoad, PaintOrder::kForward, PaintOrder::kReverse};
constexpr std::size_t kOrderCount = std::size(kOrders);

// Frame k of the sequence: two turning frames, one without a turn, then a drawing alone.
template <class Fast, class Plain>
void Step(int k, Fast fast, Plain plain) {
  const float angles[] = {0.02f, -0.37f};
  if (k < 2) {
    fast([&](ModelStore& s, const ViewState& v, Surface& f, FrameMemory& m) { RunPipeline(s, v, f, angles[k], m); });
    plain([&](ModelStore& s, const ViewState& v, Surface& f) { testing::ReferencePipeline(s, v, f, angles[k]); });
  } else if (k == 2) {
    fast([](ModelStore& s, const ViewState& v, Surface& f, FrameMemory& m) { RunShortPipeline(s, v, f, m); });
    plain([](ModelStore& s, const ViewState& v, Surface& f) { testing::ReferenceShortPipeline(s, v, f); });
  } else {
    fast([](ModelStore& s, const ViewState& v, Surface& f, FrameMemory& m) { DrawModel(s, v, f, m); });
    plain([](ModelStore& s, const ViewState& v, Surface& f) { testing::ReferenceDraw(s, v, f); });
  }
}

// The orders to compare: every one for the models tried in a few modes; forward and reverse,
// between which the load chooses, for those tried in every mode.
void ExpectFastFramesMatch(const ModelCase& c, const ModeCase& m, FrameMemory (&memories)[kOrderCount]) {
  const std::size_t first = c.everyMode ? 1 : 0;
  SCOPED_TRACE(::testing::Message() << c.name << ", mode " << m.display << " sort " << m.sort
                                    << " cull " << m.cull << " projection " << m.projection
                                    << " gradient " << m.gradient << " markers " << m.markers
                                    << " no line " << m.noLine << " y up " << m.yUp
                                    << " shading " << m.shading);
  ModelStore plain;
  BuildCase(plain, c, static_cast<std::uint32_t>(c.triangles + m.display));
  plain.YUp = m.yUp;
  ModelStore fast[kOrderCount] = {plain, plain, plain};
  const ViewState view = ViewOf(m);
  RasterSurface ps(600, 400);
  std::vector<RasterSurface> fs(kOrderCount, RasterSurface(600, 400));
  for (int k = 0; k < 4; ++k) {
    Step(
        k,
        [&](auto run) {
          for (std::size_t o = first; o < kOrderCount; ++o) {
            memories[o].order = kOrders[o];
            run(fast[o], view, fs[o], memories[o]);
          }
        },
        [&](auto run) { run(plain, view, ps); });
    for (std::size_t o = first; o < kOrderCount; ++o) {
      SCOPED_TRACE(::testing::Message() << "step " << k << ", paint order " << static_cast<int>(kOrders[o]));
      ASSERT_TRUE(SameBits(fast[o].Points.Settled(), plain.Points.Settled()));
      ASSERT_TRUE(SameBits(fast[o].DrawPoints, plain.DrawPoints));
      ASSERT_TRUE(SameBits(fast[o].Triangles, plain.Triangles));
      ASSERT_TRUE(SamePixels(fs[o], ps));
    }
  }
}

// One test for each model and display mode, so they run side by side.
class FastFrame : public ::testing::TestWithParam<std::tuple<ModelCase, std::int32_t>> {};

TEST_P(FastFrame, MatchesThePlainFrame) {
  // One memory per order for all modes, as the program keeps one for every model it shows.
  FrameMemory memories[kOrderCount];
  const auto& [c, display] = GetParam();
  const std::vector<ModeCase> modes =
      c.everyMode ? EveryMode() : std::vector<ModeCase>(std::begin(kSomeModes), std::end(kSomeModes));
  for (const ModeCase& m : modes) {
    if (m.display != display) continue;
    ExpectFastFramesMatch(c, m, memories);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<ModelCase, std::int32_t>>& p) {
  return testing::ModelDisplayName(p.param);
}

INSTANTIATE_TEST_SUITE_P(RandomModels, FastFrame,
                         ::testing::Combine(::testing::ValuesIn(kModels), ::testing::Values(0, 1, 2, 3)),
                         CaseName);

// A build makes no DrawPoints; the first frame in points mode makes them and copies every
// record whole into them. What the frames give is the same as when each build made them and
// every fit, reset and zoom kept their coordinates in step: the arrays bit for bit and the
// pictures pixel for pixel, through frames of other modes, turns and fits before the first
// points frame, turning points frames and a drawing alone after it, and back in another mode.
TEST(Pipeline, DrawPointsMadeByTheFirstPointsFrameHoldWhatTheBuildsCopiesHeld) {
  for (std::int32_t sort : {0, 1}) {
    SCOPED_TRACE(::testing::Message() << "sort " << sort);
    ModelStore lazy;
    testing::BuildRandomModel(lazy, 77, 3000, 5000, 200, 20, 16);
    ASSERT_TRUE(lazy.DrawPoints.empty());
    ModelStore eager = lazy;
    // The drawing copy as builds used to make it: x, y, z and the colour of every point.
    eager.DrawPoints.assign(eager.Points.size(), ModelPoint{});
    for (std::size_t i = 1; i < eager.Points.size(); ++i) {
      ModelPoint& d = eager.DrawPoints[i];
      const ModelPoint& p = eager.Points[i];
      d.x = p.x;
      d.y = p.y;
      d.z = p.z;
      d.gradientColor = p.gradientColor;
    }
    ViewState view = testing::TestView(300, 200);
    view.DepthSort = sort;
    view.RotateX = view.RotateY = view.RotateZ = 1;
    RasterSurface lazySurface(600, 400), eagerSurface(600, 400);
    FrameMemory lazyMemory, eagerMemory;
    const auto both = [&](auto step) {
      step(lazy, lazySurface, lazyMemory);
      step(eager, eagerSurface, eagerMemory);
      ASSERT_TRUE(SameBits(lazy.Points.Settled(), eager.Points.Settled()));
      ASSERT_TRUE(SameBits(lazy.Triangles, eager.Triangles));
      ASSERT_TRUE(SamePixels(lazySurface, eagerSurface));
    };
    const auto turn = [&](ModelStore& s, RasterSurface& f, FrameMemory& m) { RunPipeline(s, view, f, 0.3f, m); };
    const auto redraw = [&](ModelStore& s, RasterSurface& f, FrameMemory& m) { RunShortPipeline(s, view, f, m); };
    view.DisplayType = 3;
    both(turn);
    both([](ModelStore& s, RasterSurface&, FrameMemory&) { ScaleToFit(s, 600, 400); });
    both(turn);
    EXPECT_TRUE(lazy.DrawPoints.empty());
    view.DisplayType = 1;
    both(redraw);
    ASSERT_TRUE(SameBits(lazy.DrawPoints, eager.DrawPoints));
    both(turn);
    ASSERT_TRUE(SameBits(lazy.DrawPoints, eager.DrawPoints));
    view.Gradient = view.Markers = 1;
    both([&](ModelStore& s, RasterSurface& f, FrameMemory& m) { DrawModel(s, view, f, m); });
    view.DisplayType = 2;
    both([](ModelStore& s, RasterSurface&, FrameMemory&) { ResetModel(s); });
    both(redraw);
    EXPECT_TRUE(SameBits(lazy.DrawPoints, eager.DrawPoints));
  }
}

// A build that leaves its colours and listing for later, completed after frames of every
// display mode (turning, sorting, culling, points copied and sorted): the arrays and the
// listing are those of a build that made them at once, and so is the next picture in colour.
TEST(Pipeline, ColoursAndListingLeftForLaterEndAsABuildMakesThemAtOnce) {
  ModelStore atOnce;
  testing::BuildRandomModel(atOnce, 5, 3000, 5000, 200, 20, 16);
  ModelStore later;
  later.LeaveForLater = {true, true};
  testing::BuildRandomModel(later, 5, 3000, 5000, 200, 20, 16);
  ASSERT_TRUE(later.Pending.colours && later.Pending.listing);
  ViewState view = testing::TestView(300, 200);
  view.RotateX = view.RotateY = view.RotateZ = 1;
  RasterSurface atOnceSurface(600, 400), laterSurface(600, 400);
  FrameMemory atOnceMemory, laterMemory;
  for (std::int32_t display : {3, 1, 2}) {
    view.DisplayType = display;
    RunPipeline(atOnce, view, atOnceSurface, 0.4f, atOnceMemory);
    RunPipeline(later, view, laterSurface, 0.4f, laterMemory);
  }
  CompleteModel(later);
  EXPECT_TRUE(SameBits(later.Points.Settled(), atOnce.Points.Settled()));
  EXPECT_TRUE(SameBits(later.DrawPoints, atOnce.DrawPoints));
  EXPECT_TRUE(SameBits(later.Triangles, atOnce.Triangles));
  EXPECT_EQ(later.ModelListing(), atOnce.ModelListing());
  view.Gradient = 1;
  for (std::int32_t display : {1, 3}) {
    view.DisplayType = display;
    RunShortPipeline(atOnce, view, atOnceSurface, atOnceMemory);
    RunShortPipeline(later, view, laterSurface, laterMemory);
    EXPECT_TRUE(SamePixels(laterSurface, atOnceSurface)) << display;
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
