/*
 * Checks that points and triangles are sorted by depth, smallest z first, down to the exact place
 * of equal keys. The tests build a small model, sort it and read the order back from something
 * each record carries along: an x that holds its number, or its vertex numbers. Triangles are
 * reordered in place, so one sort's result is the next one's input, while sorted points land in
 * DrawPoints and Points stays as it was. Records are counted from 1 in these arrays, so the loops
 * over them skip index 0.
 */
#include "pipeline/drawing/depth_sort.h"

#include <gtest/gtest.h>

#include <limits>

#include "pipeline_fixtures.h"
#include "reference_pipeline.h"

namespace veltra {
namespace {

using testing::BuildModel;

TEST(DepthCompare, OrdersByKeyAndCallsUnorderedValuesEqual) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float a, b;
    std::int32_t expected;
  };
  // Negative zero equals zero, and a NaN gives 0 on either side because it is neither less nor
  // greater.
  for (const Case c : {Case{1, 2, -1}, Case{2, 1, 1}, Case{3, 3, 0}, Case{-0.0f, 0.0f, 0},
                       Case{nan, 1, 0}, Case{1, nan, 0}, Case{nan, nan, 0}}) {
    ModelPoint pa, pb;
    pa.z = c.a;
    pb.z = c.b;
    ModelTriangle ta, tb;
    ta.depth = c.a;
    tb.depth = c.b;
    EXPECT_EQ(ComparePointDepth(pa, pb), c.expected) << c.a << " " << c.b;
    EXPECT_EQ(CompareTriangleDepth(ta, tb), c.expected) << c.a << " " << c.b;
  }
}

// Each row: the keys of triangles 1..n (as their vertices' common z) and the original
// triangle numbers in the order the quicksort leaves them; worked out by hand-running the
// quicksort, so equal keys show its exchanges.
struct OrderCase {
  std::vector<float> keys;
  std::vector<int> order;
};
// The six sevens show the pattern: exchanging equal keys from both ends inwards gives 6 5 4 3 2 1,
// then each half is sorted the same way, giving 4 5 6 and 1 2 3. A stable sort would fail here.
const OrderCase kOrders[] = {
    {{5, 5}, {2, 1}},
    {{3, 3, 3}, {3, 2, 1}},
    {{2, 1, 2, 1, 2}, {4, 2, 5, 1, 3}},
    {{7, 7, 7, 7, 7, 7}, {4, 5, 6, 1, 2, 3}},
    {{1, 0, 1, 0, 1, 0, 1, 0}, {4, 6, 8, 2, 7, 1, 5, 3}},
    {{4, 2, 4, 2, 9, 2, 4}, {4, 6, 2, 1, 7, 3, 5}},
    {{9}, {1}},
    {{}, {}},
};

TEST(DepthSort, EqualKeysEndInTheQuicksortsOrder) {
  // Shared by cases of different lengths, so what the eight-key case leaves in it must not affect
  // the shorter ones after it.
  FrameMemory memory;
  for (const OrderCase& c : kOrders) {
    // Triangle j names three points of its own, all at z = key j, and remembers j in its
    // first vertex's x.
    std::vector<testing::Xyz> points;
    std::vector<testing::Tri> tris;
    for (std::size_t j = 0; j < c.keys.size(); ++j) {
      // Vertex numbers start at 1: j = 0 takes points 1 to 3, j = 1 takes 4 to 6.
      const auto base = static_cast<std::int32_t>(3 * j + 1);
      for (int k = 0; k < 3; ++k) points.push_back({static_cast<float>(j + 1), 0, c.keys[j]});
      tris.push_back({base, base + 1, base + 2});
    }
    ModelStore store;
    BuildModel(store, points, tris);
    SortTrianglesByDepth(store, memory);
    std::vector<int> order;
    for (std::size_t j = 1; j < store.Triangles.size(); ++j)
      order.push_back(static_cast<int>(store.Points[static_cast<std::size_t>(store.Triangles[j].vertex1)].x));
    EXPECT_EQ(order, c.order);

    // The points sort makes the same exchanges.
    ModelStore pstore;
    std::vector<testing::Xyz> single;
    for (std::size_t j = 0; j < c.keys.size(); ++j) single.push_back({static_cast<float>(j + 1), 0, c.keys[j]});
    BuildModel(pstore, single, {});
    SortPointsByDepth(pstore, memory);
    std::vector<int> porder;
    for (std::size_t i = 1; i < pstore.DrawPoints.size(); ++i) porder.push_back(static_cast<int>(pstore.DrawPoints[i].x));
    EXPECT_EQ(porder, c.order);
  }
}

TEST(DepthSort, CubeFacesKeepTheQuicksortsOrderFrameAfterFrame) {
  FrameMemory memory;
  ModelStore store;
  testing::BuildCube(store);
  SortTrianglesByDepth(store, memory);
  EXPECT_EQ(store.Triangles[1].depth, -50);
  // Names each sorted triangle by its place in the cube's own list, matching all three vertices in
  // order. A triangle that matches none adds nothing, so the list comes out short and the
  // comparison fails.
  auto numbers = [&store] {
    std::vector<int> out;
    for (std::size_t j = 1; j < store.Triangles.size(); ++j)
      for (std::size_t k = 0; k < testing::CubeTriangles().size(); ++k) {
        const testing::Tri& t = testing::CubeTriangles()[k];
        if (t.v1 == store.Triangles[j].vertex1 && t.v2 == store.Triangles[j].vertex2 &&
            t.v3 == store.Triangles[j].vertex3)
          out.push_back(static_cast<int>(k + 1));
      }
    return out;
  };
  EXPECT_EQ(numbers(), (std::vector<int>{2, 1, 11, 8, 3, 10, 9, 4, 12, 7, 5, 6}));
  // The next sort starts from the order the last one left, so equal faces swap again.
  SortTrianglesByDepth(store, memory);
  // Triangles move only among their equals: 2, 1 at the front becomes 1, 2, and 11, 8, 3, 10
  // becomes 3, 10, 11, 8.
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 10, 11, 8, 12, 7, 9, 4, 6, 5}));
}

TEST(DepthSort, PointsSortCopiesWholeRecordsAndMarkersTravel) {
  FrameMemory memory;
  ModelStore store;
  BuildModel(store, {{1, 1, 30}, {2, 2, -10}, {3, 3, 20}, {4, 4, -40}}, {});
  store.Points[2].screenX = 77;  // every field travels, not just the coordinates
  SortPointsByDepth(store, memory);
  const float zs[] = {-40, -10, 20, 30};
  for (std::size_t i = 1; i <= 4; ++i) EXPECT_EQ(store.DrawPoints[i].z, zs[i - 1]);
  // The marker belongs to the point, not to the slot: point 1 has the largest z, 30, and takes its
  // -1 to the end.
  EXPECT_EQ(store.DrawPoints[4].endMarker, -1);  // point 1, the first
  EXPECT_EQ(store.DrawPoints[1].endMarker, 1);   // point 4, the last
  // Point 2 has the second smallest z, so it has index 2 in both arrays.
  EXPECT_EQ(store.DrawPoints[2].screenX, 77);
  EXPECT_EQ(store.DrawPoints[2].gradientColor, store.Points[2].gradientColor);
  EXPECT_EQ(store.Points[1].z, 30);  // Points keeps its order
}

TEST(DepthSort, VerticesOutsideTheModelCountAsTheOrigin) {
  FrameMemory memory;
  ModelStore store;
  BuildModel(store, {{0, 0, 30}, {0, 0, 60}}, {{1, 2, 9}, {0, -4, 2}});
  SortTrianglesByDepth(store, memory);
  // A missing vertex adds z = 0 to the mean: (30 + 60 + 0) / 3 = 30 for the first triangle and (0
  // + 0 + 60) / 3 = 20 for the second, which therefore comes first with its vertex number 0
  // unchanged.
  EXPECT_EQ(store.Triangles[1].depth, 20);
  EXPECT_EQ(store.Triangles[1].vertex1, 0);
  EXPECT_EQ(store.Triangles[2].depth, 30);
}

// A NaN compares equal to every key, so no single order is right and the result depends on the
// exchanges made. The expected order therefore comes from running the plain quicksort on the same
// points.
TEST(DepthSort, NotANumberKeysSortLikeTheQuicksortSays) {
  FrameMemory memory;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<testing::Xyz> points;
  const float keys[] = {3, nan, 1, 2, nan, 0, 5};
  for (std::size_t i = 0; i < 7; ++i) points.push_back({static_cast<float>(i + 1), 0, keys[i]});
  ModelStore store, plain;
  BuildModel(store, points, {});
  BuildModel(plain, points, {});
  SortPointsByDepth(store, memory);
  plain.DrawPoints = plain.Points;
  testing::PlainQuicksort(plain.DrawPoints, 1, 7, ComparePointDepth);
  // Compares the numbers in x, since a NaN z would not equal even itself.
  for (std::size_t i = 1; i <= 7; ++i) EXPECT_EQ(store.DrawPoints[i].x, plain.DrawPoints[i].x);
}

// Covers both a store that was never filled and one built from empty lists.
TEST(DepthSort, EmptyModelsAreLeftAlone) {
  FrameMemory memory;
  ModelStore store;
  SortPointsByDepth(store, memory);
  SortTrianglesByDepth(store, memory);
  BuildModel(store, {}, {});
  SortPointsByDepth(store, memory);
  SortTrianglesByDepth(store, memory);
  EXPECT_EQ(store.PointCount(), 0);
  EXPECT_EQ(store.TriangleCount(), 0);
}

}  // namespace
}  // namespace veltra
