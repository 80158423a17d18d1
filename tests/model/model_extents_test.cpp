#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/parallel_chunks.h"
#include "model_test_support.h"

namespace veltra {
namespace {

using test::BuildModel;

void ExpectExtents(const ModelExtents& e, const ModelExtents& want) {
  EXPECT_EQ(e.maxX, want.maxX);
  EXPECT_EQ(e.minX, want.minX);
  EXPECT_EQ(e.maxY, want.maxY);
  EXPECT_EQ(e.minY, want.minY);
  EXPECT_EQ(e.maxZ, want.maxZ);
  EXPECT_EQ(e.minZ, want.minZ);
}

TEST(ModelExtents, SpanTheSourceCoordinatesOfPointsOneToN) {
  ModelStore store = BuildModel({{3, -1, 7}, {-2, 5, 7}, {10, 0, -4}});
  ExpectExtents(store.Extents, {10, -2, 5, -1, 7, -4});

  // The working coordinates and the reserved point 0 play no part.
  store.Points[0].srcX = 1000;
  store.Points[2].x = -999;
  ComputePointExtents(store);
  ExpectExtents(store.Extents, {10, -2, 5, -1, 7, -4});
}

TEST(ModelExtents, AreZeroWithoutPoints) {
  ModelStore none;  // no model built yet
  none.Extents = {1, 2, 3, 4, 5, 6};
  ComputePointExtents(none);
  ExpectExtents(none.Extents, {});
  EXPECT_EQ(none.PointCount(), -1);
  EXPECT_EQ(none.TriangleCount(), -1);

  ModelStore empty = BuildModel({});
  ExpectExtents(empty.Extents, {});
  EXPECT_EQ(empty.PointCount(), 0);
}

TEST(TriangleExtents, CentresAreTheMeanZOfTheThreeVertices) {
  ModelStore store = BuildModel({{0, 0, 1}, {0, 0, 2}, {0, 0, 6}, {0, 0, -30}},
                                {{1, 2, 3}, {4, 1, 2}, {3, 3, 3}});
  EXPECT_FLOAT_EQ(store.Triangles[1].centerZ, 3.0f);
  EXPECT_FLOAT_EQ(store.Triangles[2].centerZ, -9.0f);
  EXPECT_FLOAT_EQ(store.Triangles[3].centerZ, 6.0f);
  EXPECT_FLOAT_EQ(store.TriangleZMax, 6.0f);
  EXPECT_FLOAT_EQ(store.TriangleZMin, -9.0f);
}

TEST(TriangleExtents, SumInDoubleBeforeRounding) {
  // Summed in float, 1e8 + 3 + 3 loses both threes and the mean is 33333334; the exact sum's
  // mean rounds to 33333336.
  ModelStore store = BuildModel({{0, 0, 1e8f}, {0, 0, 3}, {0, 0, 3}}, {{2, 1, 3}});
  EXPECT_EQ(store.Triangles[1].centerZ, 33333336.0f);
}

TEST(TriangleExtents, AVertexOutsideThePointsReadsAsTheOrigin) {
  struct Case {
    test::Corners corners;
    float centre;
  };
  const Case cases[] = {
      {{0, 1, 2}, 10.0f},            // index 0 is no model point, whatever it holds
      {{1, 2, 3}, 10.0f},            // 3 is past N = 2
      {{-5, 2, 2147483647}, 20.0f / 3},
      {{-2147483647 - 1, 99, 1000000}, 0.0f},
  };
  for (const Case& c : cases) {
    ModelStore store = BuildModel({{0, 0, 10}, {0, 0, 20}}, {c.corners});
    store.Points[0].z = 5000;
    ComputeTriangleExtents(store);
    EXPECT_FLOAT_EQ(store.Triangles[1].centerZ, c.centre)
        << c.corners[0] << " " << c.corners[1] << " " << c.corners[2];
  }
}

TEST(TriangleExtents, AreZeroWithoutTriangles) {
  ModelStore store = BuildModel({{0, 0, 4}});
  store.TriangleZMax = 8;
  store.TriangleZMin = -8;
  SetTriangleColors(store);
  EXPECT_EQ(store.TriangleZMax, 0.0f);
  EXPECT_EQ(store.TriangleZMin, 0.0f);

  ModelStore none;
  none.TriangleZMax = 3;
  ComputeTriangleExtents(none);
  EXPECT_EQ(none.TriangleZMax, 0.0f);
}

TEST(TriangleExtents, BoundsOfAModelCutIntoChunksMatchOnePass) {
  // Enough triangles to be shared out between threads. The extremes sit inside the list, and
  // a NaN centre starts every stretch a thread could be given: one pass in order passes over
  // a NaN that does not come first, so the bounds must still be those of the numbers.
  constexpr std::size_t kTriangles = 300000;
  ModelStore store;
  BeginModel(store, 3 * kTriangles, kTriangles);
  for (std::size_t i = 1; i <= 3 * kTriangles; ++i)
    store.Points[i].z = static_cast<float>(i % 1000);
  for (std::size_t j = 1; j <= kTriangles; ++j) {
    store.Triangles[j].vertex1 = static_cast<std::int32_t>(3 * j - 2);
    store.Triangles[j].vertex2 = static_cast<std::int32_t>(3 * j - 1);
    store.Triangles[j].vertex3 = static_cast<std::int32_t>(3 * j);
  }
  store.Points[3 * 123456 - 2].z = -1e6f;
  store.Points[3 * 234567 - 2].z = 1e6f;
  for (std::size_t chunks = 2; chunks <= 64; ++chunks) {
    for (std::size_t k = 1; k < chunks; ++k) {
      const std::size_t j = ChunkStart(1, kTriangles + 1, chunks, k);
      store.Points[3 * j].z = std::numeric_limits<float>::quiet_NaN();
    }
  }
  FinishModel(store);

  float zMax = store.Triangles[1].centerZ, zMin = zMax;
  for (std::size_t j = 2; j <= kTriangles; ++j) {
    const float c = store.Triangles[j].centerZ;
    if (zMax < c) zMax = c;
    if (zMin > c) zMin = c;
  }
  EXPECT_EQ(store.TriangleZMax, zMax);
  EXPECT_EQ(store.TriangleZMin, zMin);
  EXPECT_FLOAT_EQ(store.TriangleZMax, (1e6f + 700 + 701) / 3);  // triangle 234567
  EXPECT_LT(store.TriangleZMin, -3e5f);
}

// A point with a coordinate that is no finite number has no place: the extents are those of
// the other points (all zero when none has a place), the store counts it, and a triangle
// centre that is no finite number leaves the triangles' bounds to the other centres.
TEST(ModelExtents, PassOverPointsWithoutAPlace) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    ModelStore store;
    ModelExtents extents;
    std::int64_t withoutPlace;
    float zMax, zMin;
  } cases[] = {
      {"all finite", BuildModel({{3, -1, 7}, {-2, 5, 1}, {10, 0, -4}}, {{1, 2, 3}}), {10, -2, 5, -1, 7, -4}, 0,
       4.0f / 3, 4.0f / 3},
      {"NaN first", BuildModel({{nan, 0, 0}, {3, -1, 7}, {-2, 5, 1}, {10, 0, -4}}, {{1, 2, 3}, {2, 3, 4}}),
       {10, -2, 5, -1, 7, -4}, 1, 4.0f / 3, 4.0f / 3},
      {"infinity inside", BuildModel({{3, -1, 7}, {0, inf, 0}, {-2, 5, 1}, {10, 0, -4}}, {{1, 3, 4}, {2, 3, 4}}),
       {10, -2, 5, -1, 7, -4}, 1, 4.0f / 3, 4.0f / 3},
      {"minus infinity last", BuildModel({{3, -1, 7}, {-2, 5, 1}, {10, 0, -4}, {1, 1, -inf}}, {{3, 4, 1}, {1, 2, 3}}),
       {10, -2, 5, -1, 7, -4}, 1, 4.0f / 3, 4.0f / 3},
      {"no point has a place", BuildModel({{nan, 1, 2}, {inf, inf, inf}}, {{1, 2, 1}}), {}, 2, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectExtents(c.store.Extents, c.extents);
    EXPECT_EQ(c.store.PointsWithoutPlace, c.withoutPlace);
    EXPECT_FLOAT_EQ(c.store.TriangleZMax, c.zMax);
    EXPECT_FLOAT_EQ(c.store.TriangleZMin, c.zMin);
    ModelStore again = c.store;
    ComputePointExtents(again);
    ExpectExtents(again.Extents, c.extents);
    EXPECT_EQ(again.PointsWithoutPlace, c.withoutPlace);
  }
}

}  // namespace
}  // namespace veltra
