// The frame's depth-tested drawing and its map of painter's errors against the plain depth
// drawing (depth_reference.h) on random models: many equal depths and coplanar repeats (ties
// everywhere), points not numbers, corners far beyond the picture and the guard, a model
// large enough for bands on several threads; surfaces, lines and points, both projections,
// the triangles in either array order; two turning frames, a frame without a turn and a
// drawing alone, compared pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "depth_reference.h"
#include "pipeline/bands/draw_list.h"
#include "pipeline/depth/depth_pixels.h"
#include "pipeline/depth/painter_errors.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/raster/raster_surface.h"
#include "pipeline_fixtures.h"
#include "reference_pipeline.h"

namespace veltra {
namespace {

constexpr int kWidth = 600, kHeight = 400;

struct DepthModel {
  const char* name;
  int points, triangles;
  float extent, spread, step;
  bool notNumbers;
  bool everyMode;  // else two modes of each display, in the array's order alone
};

void PrintTo(const DepthModel& c, std::ostream* os) { *os << c.name; }

const DepthModel kModels[] = {
    {"small", 3000, 5000, 200, 20, 0, false, true},
    {"small, many equal depths", 3000, 5000, 200, 20, 16, false, true},
    {"small, coarse grid", 900, 3000, 120, 12, 8, false, true},
    {"small, points not numbers", 3000, 5000, 200, 20, 0, true, true},
    {"far corners", 300, 120, 6e6f, 4e6f, 0, false, true},
    {"large, many equal depths", 90000, 150000, 250, 3, 2, false, false},
};

struct DepthMode {
  std::int32_t display, sort, cull, projection, gradient, markers;
  float noLine;
  std::int32_t shading;
  bool yUp;
};

const DepthMode kModes[] = {
    {1, 1, 0, 0, 1, 1, 0, 0, false}, {1, 0, 0, 1, 0, 0, 0, 0, false},
    {1, 1, 0, 1, 1, 0, 0, 0, true},  {2, 1, 0, 0, 0, 0, 0, 0, false},
    {2, 0, 0, 1, 1, 0, 0, 0, false}, {2, 1, 0, 1, 0, 0, 0, 0, true},
    {3, 1, 1, 0, 0, 0, 0, 0, false}, {3, 1, 0, 0, 1, 0, 1, 0, false},
    {3, 0, 1, 1, 1, 0, 0, 0, false}, {3, 1, 1, 1, 0, 0, 1, 1, false},
    {3, 0, 0, 0, 0, 1, 0, 1, true},  {3, 1, 0, 1, 1, 0, 1, 0, true},
};

ViewState ViewOf(const DepthMode& m) {
  ViewState view = testing::TestView(kWidth / 2.0f, kHeight / 2.0f);
  view.DisplayType = m.display;
  view.DepthSort = m.sort;
  view.BackFace = m.cull;
  view.Projection = m.projection;
  view.POV = 500;
  view.Gradient = m.gradient;
  view.Markers = m.markers;
  view.NoLine = m.noLine;
  view.Shading = m.shading;
  view.RotateX = view.RotateY = view.RotateZ = 1;
  return view;
}

void BuildCase(ModelStore& store, const DepthModel& c, bool reversed) {
  testing::BuildRandomModel(store, static_cast<std::uint32_t>(c.points + c.triangles), c.points,
                            c.triangles, c.extent, c.spread, c.step);
  if (reversed) std::reverse(store.Triangles.begin() + 1, store.Triangles.end());
  if (!c.notNumbers) return;
  store.Points[5].z = std::numeric_limits<float>::quiet_NaN();
  store.Points[40].x = std::numeric_limits<float>::infinity();
  store.Points[41].z = -std::numeric_limits<float>::infinity();
  store.Points[70].y = std::numeric_limits<float>::quiet_NaN();
}

// The laboratory's pictures that draw the depth test: each on a copy of its own, and the
// painter's picture under the map in a forced order of painting.
struct Variant {
  const char* name;
  std::int32_t depthTest, painterErrors;
  PaintOrder order;
};
constexpr Variant kVariants[] = {{"depth test", 1, 0, PaintOrder::kByLoad},
                                 {"errors over painter's, reverse", 0, 1, PaintOrder::kReverse},
                                 {"errors over depth test, forward", 1, 1, PaintOrder::kForward}};
constexpr std::size_t kVariantCount = std::size(kVariants);

// What the variant shows: its base picture with magenta where the other one differs.
std::int64_t Expected(const Variant& v, const RasterSurface& painter, const RasterSurface& depth,
                      RasterSurface& out) {
  out = v.depthTest != 0 ? depth : painter;
  if (v.painterErrors == 0) return 0;
  return MarkDifferences(out, v.depthTest != 0 ? painter : depth);
}

void ExpectSameAsPlain(const DepthModel& c, const DepthMode& m, bool reversed,
                       FrameMemory (&memories)[kVariantCount]) {
  SCOPED_TRACE(::testing::Message() << c.name << (reversed ? ", reversed" : "") << ", mode "
                                    << m.display << " sort " << m.sort << " cull " << m.cull
                                    << " projection " << m.projection << " gradient " << m.gradient
                                    << " markers " << m.markers << " no line " << m.noLine
                                    << " shading " << m.shading << " y up " << m.yUp);
  ModelStore plain;
  BuildCase(plain, c, reversed);
  plain.YUp = m.yUp;
  std::vector<ModelStore> fast(kVariantCount, plain);
  std::vector<RasterSurface> shown(kVariantCount, RasterSurface(kWidth, kHeight));
  RasterSurface ignored(kWidth, kHeight), painter(kWidth, kHeight), depth(kWidth, kHeight),
      expected(kWidth, kHeight);
  for (int k = 0; k < 4; ++k) {
    const float angles[] = {0.02f, -0.37f};
    for (std::size_t v = 0; v < kVariantCount; ++v) {
      ViewState view = ViewOf(m);
      view.DepthTest = kVariants[v].depthTest;
      view.PainterErrors = kVariants[v].painterErrors;
      memories[v].order = kVariants[v].order;
      if (k < 2) RunPipeline(fast[v], view, shown[v], angles[k], memories[v]);
      if (k == 2) RunShortPipeline(fast[v], view, shown[v], memories[v]);
      if (k == 3) DrawModel(fast[v], view, shown[v], memories[v]);
    }
    const ViewState view = ViewOf(m);
    if (k < 2) testing::ReferencePipeline(plain, view, ignored, angles[k]);
    if (k == 2) testing::ReferenceShortPipeline(plain, view, ignored);
    // The pictures with the plain shading's fills, if any.
    const std::vector<std::int32_t> shaded = testing::ReferenceShadedFills(plain, view);
    TriangleStyle style = StyleOf(view);
    if (!shaded.empty()) style.shadedFills = shaded.data();
    DrawModelThrough(plain, view, painter, style);
    depth.Clear();
    testing::ReferenceDepthTested(plain, view, style, depth);
    for (std::size_t v = 0; v < kVariantCount; ++v) {
      SCOPED_TRACE(::testing::Message() << "step " << k << ", " << kVariants[v].name);
      ASSERT_EQ(fast[v].Triangles.size(), plain.Triangles.size());
      ASSERT_TRUE(std::equal(fast[v].Points.begin(), fast[v].Points.end(), plain.Points.begin(),
                             [](const ModelPoint& a, const ModelPoint& b) {
                               return std::memcmp(&a, &b, sizeof a) == 0;
                             }));
      const std::int64_t errors = Expected(kVariants[v], painter, depth, expected);
      ASSERT_TRUE(std::equal(expected.data(), expected.data() + kWidth * kHeight, shown[v].data()));
      if (kVariants[v].painterErrors != 0) {
        EXPECT_EQ(memories[v].stats.errorPixels, errors);
      }
    }
  }
}

// Every placing of three corners in a box of 6 x 6 pixels (collinear ones, sides of every
// length, determinants up to 50) and a few far apart, with keys equal, close, far apart, of
// both signs and not numbers: the drawing's key plane is the plain one to the bit.
TEST(DepthFrame, KeyPlanesOfWholePixelCornersAreThePlainOnes) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> key(-2, 2);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float fixed[][3] = {{1, 1, 1}, {0.5f, 0.5f, 0.25f}, {-0.0f, 0.0f, 0.0f},
                            {1e-30f, -1e-30f, 3e-38f}, {nan, 1, 2}, {1, nan, 2}, {1e30f, -1e30f, 1}};
  auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  auto check = [&](const std::int32_t (&x)[3], const std::int32_t (&y)[3], const double (&k)[3]) {
    const KeyPlane fast = KeyPlaneOf(x, y, k);
    const testing::ReferencePlane plain = testing::ReferenceKeyPlane(x, y, k);
    const bool equal = same(fast.k0, plain.k0) && same(fast.dx, plain.dx) &&
                       same(fast.dy, plain.dy) && same(fast.lowest, plain.lowest) &&
                       same(fast.highest, plain.highest) && same(fast.tolerance, plain.tolerance);
    EXPECT_TRUE(equal) << x[0] << "," << y[0] << " " << x[1] << "," << y[1] << " " << x[2] << ","
                       << y[2] << " keys " << k[0] << " " << k[1] << " " << k[2];
    return equal;
  };
  for (int i = 0; i < 36 * 36 * 36; ++i) {
    const std::int32_t x[3] = {i % 6, i / 36 % 6, i / 1296 % 6};
    const std::int32_t y[3] = {i / 6 % 6, i / 216 % 6, i / 7776 % 6};
    for (int t = 0; t < 10; ++t) {
      const float* f = t < 7 ? fixed[t] : nullptr;
      const double k[3] = {f ? f[0] : key(rng), f ? f[1] : key(rng), f ? f[2] : key(rng)};
      if (!check(x, y, k)) return;
    }
  }
  std::uniform_int_distribution<std::int32_t> far(-4000000, 4000000);
  for (int i = 0; i < 20000; ++i) {
    const std::int32_t x[3] = {far(rng), far(rng), far(rng)}, y[3] = {far(rng), far(rng), far(rng)};
    const double k[3] = {key(rng), key(rng), key(rng)};
    if (!check(x, y, k)) return;
  }
}

class DepthFrame : public ::testing::TestWithParam<std::tuple<DepthModel, std::int32_t>> {};

TEST_P(DepthFrame, MatchesThePlainDepthDrawing) {
  FrameMemory memories[kVariantCount];
  const auto& [c, display] = GetParam();
  for (bool reversed : {false, true}) {
    if (reversed && !c.everyMode) break;
    int tried = 0;
    for (const DepthMode& m : kModes) {
      if (m.display != display || (!c.everyMode && tried == 2)) continue;
      ++tried;
      ExpectSameAsPlain(c, m, reversed, memories);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<DepthModel, std::int32_t>>& p) {
  return testing::ModelDisplayName(p.param);
}

INSTANTIATE_TEST_SUITE_P(RandomModels, DepthFrame,
                         ::testing::Combine(::testing::ValuesIn(kModels), ::testing::Values(1, 2, 3)),
                         CaseName);

}  // namespace
}  // namespace veltra
