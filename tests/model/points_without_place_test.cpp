// A model read from a file leaves out the points with a coordinate that is no finite number and
// the triangles that use them: the store must then be, bit for bit, the one a build of the
// other points and triangles alone makes, whatever the build left for later.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "model/model_build.h"
#include "model/points_without_place.h"
#include "model_test_support.h"

namespace veltra {
namespace {

using test::Corners;
using test::Xyz;

// Compared by memory rather than by ==, so a NaN equals a NaN of the same bits while 0 and -0
// differ. The test for empty keeps a null data() from reaching memcmp.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Points and triangles are filled in from index 1, and corners count from 1 as well, so corner 1
// means Points[1]. LeaveForLater is set ahead of BeginModel, so the whole build runs under it.
ModelStore Built(const std::vector<Xyz>& points, const std::vector<Corners>& triangles, LaterParts later) {
  ModelStore store;
  store.LeaveForLater = later;
  BeginModel(store, static_cast<std::int64_t>(points.size()), static_cast<std::int64_t>(triangles.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    store.Points[i + 1].x = points[i][0];
    store.Points[i + 1].y = points[i][1];
    store.Points[i + 1].z = points[i][2];
  }
  for (std::size_t j = 0; j < triangles.size(); ++j) {
    store.Triangles[j + 1].vertex1 = triangles[j][0];
    store.Triangles[j + 1].vertex2 = triangles[j][1];
    store.Triangles[j + 1].vertex3 = triangles[j][2];
  }
  FinishModel(store);
  return store;
}

// The plain lists are what must remain, with the corners renumbered by hand. In the first case
// points 1 and 4 go, so 2, 3, 5 and 6 become 1, 2, 3 and 4: triangle {2, 3, 5} turns into {1, 2,
// 3}, {3, 6, 5} into {2, 4, 3}, and {1, 2, 3} and {4, 5, 6} drop out.
struct LeftOutCase {
  const char* what;
  std::vector<Xyz> points, plainPoints;
  std::vector<Corners> triangles, plainTriangles;
  std::int64_t pointsLeftOut, trianglesLeftOut;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Two stores are built the same way, one from the full lists and one from the plain lists. Points
// are then taken out of the first, and the two are compared both as they stand and after
// CompleteModel.
TEST(LeaveOutPointsWithoutPlace, LeavesTheStoreTheRestAloneWouldMake) {
  const LeftOutCase cases[] = {
      {"shared points, one odd first and one in the middle",
       {{kNaN, 0, 0}, {0, 0, 5}, {10, 0, 0}, {0, kInf, 1}, {0, 10, -5}, {10, 10, 2}},
       {{0, 0, 5}, {10, 0, 0}, {0, 10, -5}, {10, 10, 2}},
       {{2, 3, 5}, {1, 2, 3}, {3, 6, 5}, {4, 5, 6}, {2, 9, 3}},
       {{1, 2, 3}, {2, 4, 3}, {1, 9, 2}},  // an index outside the points stays outside them
       2, 2},
      // Triangles named in threes, as an STL file's facets: the order kept for the listing is
      // no longer that.
      {"facets in threes",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -kInf}, {1, 1, 1}, {2, 0, 0}, {0, 2, 3}, {2, 2, 0}, {3, 3, 3}},
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {2, 0, 0}, {0, 2, 3}, {2, 2, 0}, {3, 3, 3}},
       {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
       {{1, 2, 3}, {6, 7, 8}},
       1, 1},
      {"an odd point no triangle uses, last",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {kInf, kInf, kInf}},
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
       {{1, 2, 3}},
       {{1, 2, 3}},
       1, 0},
  };
  for (const LeftOutCase& c : cases) {
    // What the build left for later changes the state that the removal starts from, so each case
    // runs under three settings.
    for (const LaterParts later : {LaterParts{}, LaterParts{true, true}, LaterParts{false, true}}) {
      SCOPED_TRACE(::testing::Message() << c.what << ", colours later " << later.colours << ", listing later "
                                        << later.listing);
      ModelStore odd = Built(c.points, c.triangles, later);
      // Built with the same setting as the other store, since otherwise the pending parts could
      // not be compared.
      const ModelStore plain = Built(c.plainPoints, c.plainTriangles, later);
      const LeftOut left = LeaveOutPointsWithoutPlace(odd);
      EXPECT_EQ(left.points, c.pointsLeftOut);
      EXPECT_EQ(left.triangles, c.trianglesLeftOut);
      EXPECT_EQ(odd.PointsWithoutPlace, 0);
      EXPECT_TRUE(SameBits(odd.Points.Settled(), plain.Points.Settled()));
      EXPECT_TRUE(SameBits(odd.Triangles, plain.Triangles));
      // Bytes again, so even the sign of a zero in the extents has to agree.
      EXPECT_EQ(std::memcmp(&odd.Extents, &plain.Extents, sizeof odd.Extents), 0);
      EXPECT_EQ(odd.TriangleZMax, plain.TriangleZMax);
      EXPECT_EQ(odd.TriangleZMin, plain.TriangleZMin);
      // Compared ahead of CompleteModel: the removal must leave the same work pending, not just
      // lead to the same final listing.
      EXPECT_EQ(odd.Pending.listing, plain.Pending.listing);
      EXPECT_EQ(odd.ListedInThrees, plain.ListedInThrees);
      EXPECT_EQ(odd.ListedTriangles.size(), plain.ListedTriangles.size());
      // Completed on copies. The size check above does not look at the listed triangles
      // themselves; the finished listing does.
      ModelStore completed = odd, plainCompleted = plain;
      CompleteModel(completed);
      CompleteModel(plainCompleted);
      EXPECT_EQ(completed.ModelListing(), plainCompleted.ModelListing());
      EXPECT_TRUE(SameBits(completed.Points.Settled(), plainCompleted.Points.Settled()));
    }
  }
}

TEST(LeaveOutPointsWithoutPlace, ChangesNothingWhenEveryPointHasOne) {
  // The second triangle names point 7 of three. A corner outside the points is no reason to leave
  // a triangle out; only a point without a place is.
  ModelStore store = Built({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}, {3, 2, 7}}, {});
  const ModelStore before = store;
  const LeftOut left = LeaveOutPointsWithoutPlace(store);
  EXPECT_EQ(left.points, 0);
  EXPECT_EQ(left.triangles, 0);
  EXPECT_TRUE(SameBits(store.Points.Settled(), before.Points.Settled()));
  EXPECT_TRUE(SameBits(store.Triangles, before.Triangles));
  // A call that removes nothing must not make the listing look changed.
  EXPECT_EQ(store.ListingVersion, before.ListingVersion);
}

}  // namespace
}  // namespace veltra
