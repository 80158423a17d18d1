// Points mode's depth-tested picture, depth image and overdraw map against the plain drawing,
// one disc at a time: models with runs of the same point (as the six points a place of an STL model stand
// after the depth sort) and with copies apart, equal depths among different points, discs
// beyond the picture's edges, points not numbers, both projections, the depth sort on and
// off, on 1, 2, 3 and 7 workers; and a disc drawn again on a band of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "depth_reference.h"
#include "pipeline/depth/depth_image.h"
#include "pipeline/depth/depth_pixels.h"
#include "pipeline/drawing/draw_model.h"
#include "pipeline/drawing/lab_views.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/raster/raster_surface.h"
#include "pipeline_fixtures.h"
#include "support/forced_workers.h"

namespace veltra {
namespace {

constexpr int kWidth = 120, kHeight = 100;
constexpr std::int32_t kBack = 0x102030;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct PointsCase {
  const char* name;
  int places, mostCopies;
  bool copiesApart;  // a place's copies take turns with the next place's, not side by side
  std::int32_t pointSize;
  bool notNumbers;
};

void PrintTo(const PointsCase& c, std::ostream* os) { *os << c.name; }

// Places across the picture and a little beyond, at nine depths only, each 1..mostCopies
// times; enough points for the frame to draw in bands.
void BuildCopiedPoints(ModelStore& store, const PointsCase& c) {
  std::mt19937 rng(static_cast<std::uint32_t>(c.places * 31 + c.mostCopies));
  std::uniform_real_distribution<float> x(-70, 70), y(-60, 60);
  std::uniform_int_distribution<int> depth(-4, 4), copies(1, c.mostCopies);
  std::vector<testing::Xyz> points;
  for (int p = 0; p < c.places; p += 2) {
    const testing::Xyz a{x(rng), y(rng), 10.0f * static_cast<float>(depth(rng))};
    const testing::Xyz b{x(rng), y(rng), a.z};  // the same depth
    const int na = copies(rng), nb = copies(rng);
    if (c.copiesApart) {
      for (int k = 0; k < std::max(na, nb); ++k) {
        if (k < na) points.push_back(a);
        if (k < nb) points.push_back(b);
      }
    } else {
      points.insert(points.end(), static_cast<std::size_t>(na), a);
      points.insert(points.end(), static_cast<std::size_t>(nb), b);
    }
  }
  if (c.notNumbers)
    for (std::size_t i = 0; i < 12; ++i) {
      points[i] = {i % 3 == 0 ? kInf : 5.0f, 5.0f, i % 3 == 1 ? kNaN : 0.0f};
      if (i % 3 == 2) points[i].y = kNaN;
    }
  testing::BuildModel(store, points, {});
}

struct PointsView {
  std::int32_t sort, projection, gradient;
};

ViewState ViewOf(const PointsCase& c, const PointsView& v) {
  ViewState view = testing::TestView(kWidth / 2.0f, kHeight / 2.0f);
  view.DisplayType = 1;
  view.PointSize = c.pointSize;
  view.DepthSort = v.sort;
  view.Projection = v.projection;
  view.POV = 300;
  view.Gradient = v.gradient;
  return view;
}

// The overdraw map and totals of the counts.
void ExpectMap(const RasterSurface& shown, const FrameStats& stats,
               const std::vector<std::uint32_t>& counts) {
  std::int64_t paints = 0, covered = 0, most = 0, wrong = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    paints += counts[i];
    covered += counts[i] != 0;
    most = std::max<std::int64_t>(most, counts[i]);
    wrong += ToColor(shown.data()[i]) != OverdrawColor(counts[i]);
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(stats.overdrawPaints, paints);
  EXPECT_EQ(stats.overdrawCovered, covered);
  EXPECT_EQ(stats.overdrawMost, most);
  EXPECT_GT(most, 6);  // the fixture stacks discs
}

// Painter's order counts every pixel of every disc as the counting surface covers them.
std::vector<std::uint32_t> PainterCounts(const ModelStore& store, const ViewState& view) {
  PaintCounter counter;
  counter.Begin(kWidth, kHeight);
  CountingSurface counting(counter);
  DrawModelThrough(store, view, counting, StyleOf(view));
  return counter.counts();
}

// The laboratory's switches that change a points frame.
struct Switches {
  std::int32_t depthTest, overdraw, depthImage;
};
constexpr Switches kSwitches[] = {{1, 0, 0}, {1, 0, 1}, {0, 1, 0}, {1, 1, 0}};

class PointsFrame : public ::testing::TestWithParam<PointsCase> {};

TEST_P(PointsFrame, MatchesThePlainDrawingDiscByDisc) {
  const PointsCase& c = GetParam();
  ModelStore built;
  BuildCopiedPoints(built, c);
  for (const PointsView& v : {PointsView{1, 0, 0}, PointsView{1, 1, 1}, PointsView{0, 0, 1},
                              PointsView{0, 1, 0}})
    for (const std::size_t workers : testing::kWorkerCounts) {
      SCOPED_TRACE(::testing::Message() << "sort " << v.sort << ", projection " << v.projection
                                        << ", gradient " << v.gradient << ", " << workers
                                        << " workers");
      const testing::ForcedWorkers forced(workers);
      for (const Switches& on : kSwitches) {
        const std::int32_t depthTest = on.depthTest, overdraw = on.overdraw;
        SCOPED_TRACE(::testing::Message() << "depth test " << depthTest << ", overdraw "
                                          << overdraw << ", depth image " << on.depthImage);
        ViewState view = ViewOf(c, v);
        view.DepthTest = depthTest;
        view.Overdraw = overdraw;
        view.DepthImage = on.depthImage;
        ModelStore store = built;
        RasterSurface shown(kWidth, kHeight);
        shown.SetBackColor(kBack);
        FrameMemory memory;
        RunShortPipeline(store, view, shown, memory);
        // The plain drawings read the order and screen positions the frame left.
        RasterSurface plain(kWidth, kHeight);
        plain.SetBackColor(kBack);
        plain.Clear();
        std::vector<std::uint32_t> counts;
        std::vector<float> front;
        if (depthTest != 0)
          testing::ReferenceDepthTested(store, view, StyleOf(view), plain, &counts, &front);
        if (on.depthImage != 0) PaintDepthImage(front, plain);
        if (overdraw == 0) {
          EXPECT_TRUE(std::equal(plain.data(), plain.data() + kWidth * kHeight, shown.data()));
          continue;
        }
        if (depthTest == 0) counts = PainterCounts(store, view);
        ExpectMap(shown, memory.stats, counts);
      }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PointsFrame,
    ::testing::Values(PointsCase{"copies side by side", 7000, 6, false, 4, false},
                      PointsCase{"copies apart", 7000, 6, true, 4, false},
                      PointsCase{"few large discs", 600, 9, false, 14, false},
                      PointsCase{"points not numbers", 7000, 6, false, 3, true}),
    [](const ::testing::TestParamInfo<PointsCase>& row) {
      return testing::CaseNameOf(row.param.name);
    });

// A band of its own: a picture of 24 x 20 with its front, and the counts.
struct Band {
  RasterSurface picture{24, 20};
  DepthMemory depth;
  DepthBand band;

  Band() {
    picture.SetBackColor(kBack);
    depth.front.resize(24 * 20);
    depth.paints.Begin(24, 20);
    depth.counter = &depth.paints;
    band = DepthBandOf(picture, depth, 0, 20);
    ClearDepthBand(band, ToPixel(kBack));
  }
  bool operator==(const Band& o) const {
    return std::equal(picture.data(), picture.data() + 24 * 20, o.picture.data()) &&
           std::memcmp(depth.front.data(), o.depth.front.data(), 24 * 20 * sizeof(float)) == 0 &&
           depth.paints.counts() == o.depth.paints.counts();
  }
};

struct AgainCase {
  const char* name;
  float before, key;  // the key of a disc drawn first over the same place, and the disc's
  DepthShare share;
  bool winsOverlap, takesAlone;  // where the disc lies over the one before, and alone
};

void PrintTo(const AgainCase& c, std::ostream* os) { *os << c.name; }

class DiscAgain : public ::testing::TestWithParam<AgainCase> {};

// The tie goes to the later disc, so a copy right after its disc is let through exactly where
// the disc was, paints its own colour again and leaves the front where it was: the picture
// and front as after one, each pixel the first took counted once more. A record of three
// copies is the same as the three drawn one by one.
TEST_P(DiscAgain, ChangesNothingButTheCounts) {
  const AgainCase& c = GetParam();
  EllipseShapes shapes;
  const DepthDisc before{2, 3, 17, 15, c.before, ToPixel(0x00ff00), 1};
  const DepthDisc disc{6, 1, 21, 16, c.key, ToPixel(0x0000ff), 1};
  DepthDisc three = disc;
  three.copies = 3;
  Band once, twice, thrice, record;
  for (Band* b : {&once, &twice, &thrice, &record}) DrawDepthDisc(b->band, before, c.share, shapes);
  std::vector<std::uint32_t> first = once.depth.paints.counts();
  for (int k = 0; k < 3; ++k) {
    if (k < 1) DrawDepthDisc(once.band, disc, c.share, shapes);
    if (k < 2) DrawDepthDisc(twice.band, disc, c.share, shapes);
    DrawDepthDisc(thrice.band, disc, c.share, shapes);
  }
  DrawDepthDisc(record.band, three, c.share, shapes);
  EXPECT_TRUE(thrice == record);
  std::int64_t taken = 0;
  for (std::size_t i = 0; i < first.size(); ++i) {
    const std::uint32_t byDisc = once.depth.paints.counts()[i] - first[i];
    taken += byDisc;
    EXPECT_EQ(twice.depth.paints.counts()[i], first[i] + 2 * byDisc) << i;
    EXPECT_EQ(once.picture.data()[i], twice.picture.data()[i]) << i;
  }
  EXPECT_EQ(std::memcmp(once.depth.front.data(), twice.depth.front.data(), 24 * 20 * sizeof(float)), 0);
  EXPECT_EQ(once.picture.pixel(11, 8), c.winsOverlap ? 0x0000ff : 0x00ff00);
  EXPECT_EQ(once.picture.pixel(20, 8), c.takesAlone ? 0x0000ff : kBack);
  EXPECT_EQ(taken > 0, c.takesAlone);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DiscAgain,
    ::testing::Values(AgainCase{"nearer", 1, 2, {0.01f, false}, true, true},
                      AgainCase{"farther", 2, 1, {0.01f, false}, false, true},
                      AgainCase{"within the tolerance", 1.005f, 1, {0.01f, false}, true, true},
                      AgainCase{"equal keys, no share", 1, 1, {0, false}, true, true},
                      AgainCase{"farther, no share", 2, 1, {0, false}, false, true},
                      AgainCase{"perspective's own share", 0.0100f, 0.00999f, {0, true}, true, true},
                      AgainCase{"minus zero over zero", 0.0f, -0.0f, {0, false}, true, true},
                      AgainCase{"nearest of all", 1, kInf, {0, true}, true, true},
                      AgainCase{"farthest of all", 1, -kInf, {0.01f, false}, false, true},
                      AgainCase{"not a number", 1, kNaN, {0.01f, false}, false, false},
                      AgainCase{"over one not a number", kNaN, 1, {0.01f, false}, true, true}),
    [](const ::testing::TestParamInfo<AgainCase>& row) {
      return testing::CaseNameOf(row.param.name);
    });

}  // namespace
}  // namespace veltra
