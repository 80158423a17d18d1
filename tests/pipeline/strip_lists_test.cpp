// The draw list cut into strips of rows: which strips a record goes into, and pictures painted
// strip by strip against the plain frame, with the work cut for 1, 2, 3 and 7 workers (one
// worker paints one strip, so a fault in a strip's bounds shows only with more), through
// frames, drawings alone and a picture of other rows.
#include <gtest/gtest.h>

#include <vector>

#include "frame_comparison.h"
#include "pipeline/bands/band_painting.h"
#include "pipeline/bands/strip_lists.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline/raster/raster_surface.h"
#include "pipeline_fixtures.h"
#include "reference_pipeline.h"
#include "support/forced_workers.h"

namespace veltra {
namespace {

using testing::SameBits;
using testing::SamePixels;

// The strips of a list of 1 piece that hold a record with these rows.
std::vector<std::size_t> StripsHolding(int height, std::size_t strips, const PixelDisc& d) {
  StripLists<PixelDisc> lists;
  lists.Begin(1, strips, height);
  lists.WriterOf(0).Add(d);
  std::vector<std::size_t> holding;
  for (std::size_t s = 0; s < strips; ++s) {
    EXPECT_LE(lists.List(0, s).size(), 1u);
    if (!lists.List(0, s).empty()) holding.push_back(s);
  }
  return holding;
}

TEST(StripLists, ARecordGoesIntoEveryStripItsRowsReachAndNoOther) {
  struct Case {
    int height;
    std::size_t strips;
    std::int32_t top, bottom;
    std::vector<std::size_t> holding;
  };
  // 100 rows in 4 strips: 0-24, 25-49, 50-74, 75-99; 10 rows in 3: 0-2, 3-5, 6-9.
  const Case cases[] = {
      {100, 4, 10, 12, {0}},
      {100, 4, 24, 24, {0}},
      {100, 4, 24, 25, {0, 1}},
      {100, 4, 25, 49, {1}},
      {100, 4, 49, 75, {1, 2, 3}},
      {100, 4, -5, 3, {0}},
      {100, 4, -10, -1, {}},
      {100, 4, 99, 150, {3}},
      {100, 4, 100, 120, {}},
      {100, 4, -1000000, 1000000, {0, 1, 2, 3}},
      {10, 3, 2, 3, {0, 1}},
      {10, 3, 5, 6, {1, 2}},
      {10, 3, 9, 9, {2}},
      // One strip keeps every record, even one off the picture: keys lie beside such lists.
      {100, 1, -10, -1, {0}},
      {100, 1, 200, 300, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.height << " rows in " << c.strips << " strips, rows "
                                      << c.top << ".." << c.bottom);
    // A disc's box may come either way up.
    EXPECT_EQ(StripsHolding(c.height, c.strips, {0, c.top, 5, c.bottom, 0xff000000u}), c.holding);
    EXPECT_EQ(StripsHolding(c.height, c.strips, {0, c.bottom, 5, c.top, 0xff000000u}), c.holding);
  }
}

TEST(StripLists, ATriangleWorkedOutWhereDrawnGoesIntoEveryStrip) {
  StripLists<PixelTriangle> lists;
  lists.Begin(2, 5, 50);
  PixelTriangle wide{{kWideTriangle, 0, 0}, {7, 0, 0}, 0xff000000u, 0xff000000u};
  lists.WriterOf(1).Add(wide);
  for (std::size_t s = 0; s < 5; ++s) {
    EXPECT_TRUE(lists.List(0, s).empty());
    ASSERT_EQ(lists.List(1, s).size(), 1u);
    EXPECT_EQ(lists.List(1, s)[0].y[0], 7);
  }
  // Made anew, the lists start empty.
  lists.Begin(2, 5, 50);
  EXPECT_EQ(lists.Size(), 0u);
}

// Discs painted from the list in either order against each painted on its own in drawing
// order: the same disc twice running, then one of the same box in another colour (which
// must not be taken for a repeat), then others crossing them.
TEST(StripLists, DiscsRightAfterThemselvesPaintWhatEachPaintedOnItsOwnDoes) {
  const PixelDisc a{4, 4, 14, 14, 0xff0000ffu}, recoloured{4, 4, 14, 14, 0xff00ff00u};
  const PixelDisc crossing{8, 2, 20, 12, 0xffff0000u}, small{10, 10, 12, 12, 0xff0000ffu};
  const std::vector<PixelDisc> discs = {a, a, recoloured, crossing, crossing, small, small};
  constexpr int kSide = 24;
  std::vector<std::uint32_t> expected(kSide * kSide, 0xff101010u);
  const PixelTarget whole{expected.data(), kSide, 0, 0, kSide, kSide};
  for (const PixelDisc& d : discs)
    DrawEllipsePixels(whole, d.x1, d.y1, d.x2, d.y2, d.color, d.color);
  StripLists<PixelDisc> lists;
  lists.Begin(1, 1, kSide);
  StripLists<PixelDisc>::Writer writer = lists.WriterOf(0);
  for (const PixelDisc& d : discs) writer.Add(d);
  EllipseShapes shapes;
  std::vector<std::uint32_t> inOrder(kSide * kSide, 0xff101010u), reversed(kSide * kSide, 0);
  DrawDiscsInOrder({inOrder.data(), kSide, 0, 0, kSide, kSide}, lists, 0, shapes);
  BandCover cover;
  cover.Begin({reversed.data(), kSide, 0, 0, kSide, kSide});
  PaintDiscsReversed(cover, lists, 0, shapes);
  cover.Finish(0xff101010u);
  EXPECT_EQ(inOrder, expected);
  EXPECT_EQ(reversed, expected);
}

// Records that reach many strips are copied into each only until the copies pass a quarter
// of the piece's records; from there on the piece's records go into its rest, in order, and
// no longer into strips, whatever their rows.
TEST(StripLists, APieceOfLargeRecordsPutsTheRestIntoItsRest) {
  const PixelDisc tall{0, 0, 5, 99, 0xff000000u}, small{0, 30, 5, 31, 0xff000000u};
  StripLists<PixelDisc> lists;
  lists.Begin(2, 4, 100);
  StripLists<PixelDisc>::Writer writer = lists.WriterOf(0);
  for (int k = 0; k < 20; ++k) writer.Add(tall);
  writer.Add(small);
  lists.WriterOf(1).Add(small);
  // 3 copies a record: the first record's fit within the allowance of 4 a strip, the
  // second's pass it.
  for (std::size_t s = 0; s < 4; ++s) EXPECT_EQ(lists.List(0, s).size(), 1u) << s;
  EXPECT_EQ(lists.Rest(0).size(), 20u);
  EXPECT_EQ(lists.Rest(0).back().y1, 30);
  // Another piece starts afresh.
  EXPECT_EQ(lists.List(1, 1).size(), 1u);
  EXPECT_TRUE(lists.Rest(1).empty());
  // Every record is in one list or in a strip for each row it reaches.
  EXPECT_EQ(lists.Size(), 4u + 20u + 1u);
}

struct StripModel {
  const char* name;
  float spread;  // how far apart a triangle's points lie: large ones cross many strips
  bool copies;   // every place six points, as a model read from STL has them
};
void PrintTo(const StripModel& c, std::ostream* os) { *os << c.name; }
const StripModel kStripModels[] = {
    {"large triangles", 80, false}, {"small triangles", 3, false}, {"six points a place", 3, true}};

struct StripMode {
  std::int32_t display, cull, markers;
};
const StripMode kStripModes[] = {{3, 1, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 0, 1}};

void BuildStripModel(ModelStore& store, const StripModel& c) {
  testing::BuildRandomModel(store, 19, 6000, 9000, 260, c.spread);
  // Points far out, so that the triangles naming them are worked out again where drawn.
  store.Points[11].x = 90000;
  store.Points[12].y = -70000;
  if (!c.copies) return;
  std::vector<testing::Xyz> points;
  std::vector<testing::Tri> tris;
  for (std::size_t i = 1; i < store.Points.size(); ++i) {
    const ModelPoint& p = store.Points[1 + (i - 1) / 6 * 6];
    points.push_back({p.x, p.y, p.z});
  }
  for (std::size_t j = 1; j < store.Triangles.size(); ++j)
    tris.push_back({store.Triangles[j].vertex1, store.Triangles[j].vertex2, store.Triangles[j].vertex3});
  testing::BuildModel(store, points, tris);
}

void ExpectStripsMatch(const StripModel& c, const StripMode& m, PaintOrder order,
                       std::size_t workers) {
  SCOPED_TRACE(::testing::Message() << c.name << ", display " << m.display << " cull " << m.cull
                                    << " markers " << m.markers << ", paint order "
                                    << static_cast<int>(order) << ", workers " << workers);
  const testing::ForcedWorkers forced(workers);
  ViewState view = testing::TestView(150, 100);
  view.DisplayType = m.display;
  view.DepthSort = 1;
  view.BackFace = m.cull;
  view.Markers = m.markers;
  view.RotateX = view.RotateY = view.RotateZ = 1;
  ModelStore plain;
  BuildStripModel(plain, c);
  ModelStore fast = plain;
  FrameMemory memory;
  memory.order = order;
  // Two turning frames (the second makes its list in strips for the first's rows), a drawing
  // alone, then a taller picture: a turning frame, whose strips were cut for the old rows, and
  // a drawing alone.
  for (const int rows : {200, 200, 200, 260, 260}) {
    SCOPED_TRACE(::testing::Message() << rows << " rows");
    RasterSurface ps(300, rows), fs(300, rows);
    ps.Clear();
    fs.Clear();
    testing::ReferencePipeline(plain, view, ps, view.Angle);
    RunPipeline(fast, view, fs, view.Angle, memory);
    ASSERT_TRUE(SameBits(fast.Triangles, plain.Triangles));
    ASSERT_TRUE(SameBits(fast.DrawPoints, plain.DrawPoints));
    ASSERT_TRUE(SamePixels(fs, ps));
    testing::ReferenceDraw(plain, view, ps);
    DrawModel(fast, view, fs, memory);
    ASSERT_TRUE(SamePixels(fs, ps));
  }
}

class StripDrawing : public ::testing::TestWithParam<StripModel> {};

TEST_P(StripDrawing, PaintsThePlainFramesPicture) {
  for (std::size_t workers : testing::kWorkerCounts)
    for (const StripMode& m : kStripModes)
      for (PaintOrder order : {PaintOrder::kForward, PaintOrder::kReverse}) {
        ExpectStripsMatch(GetParam(), m, order, workers);
        if (::testing::Test::HasFatalFailure()) return;
      }
}

INSTANTIATE_TEST_SUITE_P(RandomModels, StripDrawing, ::testing::ValuesIn(kStripModels),
                         [](const auto& row) { return testing::CaseNameOf(row.param.name); });

}  // namespace
}  // namespace veltra
