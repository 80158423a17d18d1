#include "model/model_build.h"

#include <gtest/gtest.h>

#include "model_test_support.h"

namespace veltra {
namespace {

using test::BuildModel;

TEST(BuildProtocol, CopiesSourcesAndMarksTheEnds) {
  ModelStore store = BuildModel({{1, 2, 3}, {4, 5, 6}, {-7, -8, -9}}, {{1, 2, 3}});
  const int markers[] = {0, -1, 0, 1};
  for (std::size_t i = 1; i <= 3; ++i) {
    const ModelPoint& p = store.Points[i];
    EXPECT_EQ(p.srcX, p.x);
    EXPECT_EQ(p.srcY, p.y);
    EXPECT_EQ(p.srcZ, p.z);
    EXPECT_EQ(p.endMarker, markers[i]) << "point " << i;
  }
  // Only points mode draws from DrawPoints, and its first frame copies every record whole.
  EXPECT_TRUE(store.DrawPoints.empty());
  // Colours by source z: lowest blue, highest red.
  EXPECT_EQ(store.Points[3].gradientColor, 16711680);
  EXPECT_EQ(store.Points[2].gradientColor, 255);
  EXPECT_EQ(store.Triangles[1].gradientColor, 16711680);  // the only centre: a flat range
  EXPECT_EQ(store.ModelListing().substr(0, 17), "Points:\r\n01 02 03");
}

TEST(BuildProtocol, AOnePointModelCarriesTheLastMarkerAlone) {
  ModelStore store = BuildModel({{5, 5, 5}});
  EXPECT_EQ(store.Points[1].endMarker, 1);
  EXPECT_EQ(store.Points[1].gradientColor, 16711680);
}

TEST(BuildProtocol, StartsFromFreshZeroedArrays) {
  ModelStore store = BuildModel({{1, 2, 3}, {4, 5, 6}}, {{1, 2, 2}});
  store.Points[1].screenX = 9;
  store.Triangles[1].facing = 1;
  PrepareDrawPoints(store);
  BeginModel(store, 3, 1);
  ASSERT_EQ(store.PointCount(), 3);
  ASSERT_EQ(store.TriangleCount(), 1);
  EXPECT_TRUE(store.DrawPoints.empty());  // the drawing copy of the model before goes too
  for (const ModelPoint& p : store.Points) {
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.srcX, 0.0f);
    EXPECT_EQ(p.screenX, 0.0f);
    EXPECT_EQ(p.gradientColor, 0);
    EXPECT_EQ(p.endMarker, 0);
  }
  EXPECT_EQ(store.Triangles[1].vertex1, 0);
  EXPECT_EQ(store.Triangles[1].facing, 0.0f);
}

// Making the arrays of a large model ready takes long where fresh memory is slow to come by: a
// build asked to stop leaves them empty instead, small or large, and the arrays before are gone
// either way. Left alone, the same call makes them.
TEST(BuildProtocol, ABuildAskedToStopMakesNoArrays) {
  for (const std::int64_t points : {std::int64_t{3}, std::int64_t{3'000'000}}) {
    ModelStore store = BuildModel({{1, 2, 3}, {4, 5, 6}}, {{1, 2, 2}});
    BuildProgress stopped;
    stopped.stop = true;
    BeginModel(store, points, points / 3, &stopped);
    EXPECT_TRUE(store.Points.empty()) << points;
    EXPECT_TRUE(store.Triangles.empty()) << points;
    BuildProgress going;
    BeginModel(store, points, points / 3, &going);
    EXPECT_EQ(store.PointCount(), points);
    EXPECT_EQ(store.TriangleCount(), points / 3);
  }
}

// Making the arrays ready counts the share a reader put ahead for it, all of it once they are
// there (also for a model too small to need it, or one whose arrays are reused), none of it
// beyond where a stop came.
TEST(BuildProtocol, MakingTheArraysReadyCountsItsShare) {
  ModelStore store;
  for (const std::int64_t points : {std::int64_t{3}, std::int64_t{3'000'000}, std::int64_t{3'000'000}}) {
    BuildProgress progress;
    BeginModel(store, points, points / 3, &progress, 700);
    EXPECT_EQ(progress.done.load(), 700u) << points;
    EXPECT_EQ(store.PointCount(), points);
  }
  BuildProgress stopped;
  stopped.stop = true;
  BeginModel(store, 3'000'000, 1'000'000, &stopped, 700);
  EXPECT_LT(stopped.done.load(), 700u);
  EXPECT_TRUE(store.Points.empty());
}

TEST(BuildProtocol, CountsOutsideTheIndexRangeCreateNoArray) {
  const struct {
    std::int64_t points, triangles;
    std::int32_t n, m;
  } cases[] = {
      {-1, -1, -1, -1},
      {0, 0, 0, 0},
      {2, -5, 2, -1},
      {-3, 4, -1, 4},
      {std::int64_t{1} << 40, 1, -1, 1},  // would not fit the 32-bit count
      {std::numeric_limits<std::int64_t>::min(), 0, -1, 0},
  };
  for (const auto& c : cases) {
    ModelStore store = BuildModel({{1, 1, 1}});
    BeginModel(store, c.points, c.triangles);
    EXPECT_EQ(store.PointCount(), c.n) << c.points << ", " << c.triangles;
    EXPECT_EQ(store.TriangleCount(), c.m) << c.points << ", " << c.triangles;
    EXPECT_TRUE(store.DrawPoints.empty());
    FinishModel(store);  // must run without points or triangles as well
    PrepareDrawPoints(store);
    EXPECT_EQ(store.DrawPoints.size(), store.Points.size());
    EXPECT_EQ(store.Extents.maxX, 0.0f);
  }
}

// A frame in points mode makes DrawPoints the size of Points, every field zero, once; the
// colours and working coordinates set while it exists go into it as well.
TEST(BuildProtocol, DrawPointsAreMadeOnceAndThenKeptInStep) {
  ModelStore store = BuildModel({{1, 2, 3}, {4, 5, 6}, {-7, -8, -9}});
  PrepareDrawPoints(store);
  ASSERT_EQ(store.DrawPoints.size(), store.Points.size());
  for (const ModelPoint& d : store.DrawPoints) {
    EXPECT_EQ(d.x, 0.0f);
    EXPECT_EQ(d.gradientColor, 0);
    EXPECT_EQ(d.endMarker, 0);
  }
  store.DrawPoints[2].screenX = 7;
  PrepareDrawPoints(store);  // already made: left as it is
  EXPECT_EQ(store.DrawPoints[2].screenX, 7.0f);
  SetPointColors(store);
  ResetModel(store);
  for (std::size_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(store.DrawPoints[i].gradientColor, store.Points[i].gradientColor) << i;
    EXPECT_EQ(store.DrawPoints[i].z, store.Points[i].z) << i;
  }
}

TEST(BuildProtocol, TrianglesWithoutPointsGetColoursFromTheOrigin) {
  ModelStore store;
  BeginModel(store, -1, 2);
  store.Triangles[1].vertex1 = 1;
  store.Triangles[2].vertex2 = 5;
  FinishModel(store);
  EXPECT_EQ(store.Triangles[1].centerZ, 0.0f);
  EXPECT_EQ(store.Triangles[2].gradientColor, 16711680);
  EXPECT_EQ(store.ModelListing(), "Points:\r\n\r\nTriangles:\r\n 1 0 0\r\n 0 5 0");
}

}  // namespace
}  // namespace veltra
