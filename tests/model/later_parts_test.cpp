// Builds that leave the gradient colours and the listing for later, completed after the model
// has been fitted, turned and sorted: the store must end as a build that made them at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "model/model_build.h"

namespace veltra {
namespace {

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// How the triangles name their points: at random (a few outside 1..N), or in threes as the
// facets of an STL file do (triangle j: 3j - 2, 3j - 1, 3j), or so but for the last one.
enum class Naming { Random, InThrees, InThreesButTheLast };

// Points on a coarse grid (many equal keys), a few not numbers and signed zeros.
void Build(ModelStore& store, LaterParts later, int points, int triangles, Naming naming = Naming::Random) {
  store.LeaveForLater = later;
  BeginModel(store, points, triangles);
  std::uint32_t seed = 99;
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
  for (int i = 1; i <= points; ++i) {
    ModelPoint& p = store.Points[static_cast<std::size_t>(i)];
    p.x = static_cast<float>(next() % 2001) / 8 - 125;
    p.y = static_cast<float>(next() % 2001) / 8 - 125;
    p.z = i % 97 == 0 ? -0.0f : static_cast<float>(next() % 41) - 20;
  }
  if (points > 10) store.Points[7].z = std::numeric_limits<float>::quiet_NaN();
  for (int j = 1; j <= triangles; ++j) {
    ModelTriangle& t = store.Triangles[static_cast<std::size_t>(j)];
    t.vertex1 = static_cast<std::int32_t>(next() % static_cast<std::uint32_t>(points + 2));
    t.vertex2 = static_cast<std::int32_t>(next() % static_cast<std::uint32_t>(points + 2));
    t.vertex3 = j % 50 == 0 ? -3 : static_cast<std::int32_t>(next() % static_cast<std::uint32_t>(points + 1));
    if (naming != Naming::Random) t = {3 * j - 2, 3 * j - 1, 3 * j, 0, 0, 0, 0};
  }
  if (naming == Naming::InThreesButTheLast && triangles > 0) store.Triangles.back().vertex2 = 1;
  FinishModel(store);
}

// What the frames do meanwhile: a fit and a turn of the working coordinates, a points frame's
// whole-record copies in some order, and a triangle sort's reordering of whole records.
void FitTurnAndSort(ModelStore& store) {
  ScaleToFit(store, 640, 480);
  for (std::size_t i = 1; i < store.Points.size(); ++i) store.Points[i].x *= -0.5f;
  PrepareDrawPoints(store);
  for (std::size_t i = 1; i < store.Points.size(); ++i)
    store.DrawPoints[i] = store.Points[store.Points.size() - i];
  std::reverse(store.Triangles.begin() + (store.Triangles.empty() ? 0 : 1), store.Triangles.end());
  std::rotate(store.Triangles.begin() + (store.Triangles.size() > 3 ? 1 : 0),
              store.Triangles.begin() + (store.Triangles.size() > 3 ? 3 : 0), store.Triangles.end());
}

TEST(LaterParts, CompletedAfterFramesTheStoreIsTheOneABuildAtOnceMakes) {
  const struct {
    const char* what;
    int points, triangles;
    Naming naming;
  } models[] = {{"large", 200000, 150000, Naming::Random},
                {"large in threes", 450000, 150000, Naming::InThrees},
                {"large in threes but the last", 450000, 150000, Naming::InThreesButTheLast},
                {"small", 30, 40, Naming::Random},
                {"small in threes", 30, 10, Naming::InThrees},
                {"no triangles", 5, 0, Naming::Random},
                {"nothing", 0, 0, Naming::Random}};
  for (const auto& model : models) {
    for (const LaterParts later : {LaterParts{true, true}, LaterParts{true, false}, LaterParts{false, true}}) {
      SCOPED_TRACE(::testing::Message() << model.what << ", colours " << later.colours << ", listing " << later.listing);
      ModelStore atOnce, deferred;
      Build(atOnce, {}, model.points, model.triangles, model.naming);
      Build(deferred, later, model.points, model.triangles, model.naming);
      // Triangles named in threes need no copy of their order.
      const bool kept = later.listing && model.triangles > 0 && model.naming != Naming::InThrees;
      EXPECT_EQ(!deferred.ListedTriangles.empty(), kept);
      EXPECT_EQ(deferred.Pending.colours, later.colours);
      EXPECT_EQ(deferred.Pending.listing, later.listing);
      EXPECT_EQ(deferred.Listing == nullptr, later.listing);
      if (later.colours && model.points > 0) {
        EXPECT_EQ(deferred.Points[1].gradientColor, 0);
      }
      FitTurnAndSort(atOnce);
      FitTurnAndSort(deferred);
      CompleteModel(deferred);
      EXPECT_FALSE(deferred.Pending.colours || deferred.Pending.listing);
      EXPECT_TRUE(deferred.ListedTriangles.empty());
      EXPECT_TRUE(SameBits(deferred.Points.Settled(), atOnce.Points.Settled()));
      EXPECT_TRUE(SameBits(deferred.DrawPoints, atOnce.DrawPoints));
      EXPECT_TRUE(SameBits(deferred.Triangles, atOnce.Triangles));
      EXPECT_EQ(std::memcmp(&deferred.Extents, &atOnce.Extents, sizeof atOnce.Extents), 0);
      EXPECT_EQ(std::memcmp(&deferred.TriangleZMax, &atOnce.TriangleZMax, sizeof(float)), 0);
      EXPECT_EQ(std::memcmp(&deferred.TriangleZMin, &atOnce.TriangleZMin, sizeof(float)), 0);
      ASSERT_NE(deferred.Listing, nullptr);
      EXPECT_EQ(deferred.ModelListing(), atOnce.ModelListing());
    }
  }
}

TEST(LaterParts, ABuildLeavesWhatItWasAskedForAndANewBuildForgetsIt) {
  ModelStore store;
  Build(store, {true, true}, 20, 10);
  const std::uint64_t left = store.ListingVersion;
  EXPECT_GE(left, 1u);  // a build that left its listing still counts as a new model
  EXPECT_EQ(store.ListedTriangles.size(), 11u);
  CompleteModel(store);
  EXPECT_GT(store.ListingVersion, left);
  const std::string listing = store.ModelListing();
  CompleteModel(store);  // nothing left: nothing changes
  EXPECT_EQ(store.ModelListing(), listing);

  store.LeaveForLater = {};
  Build(store, {true, true}, 20, 10);
  BeginModel(store, 3, 1);  // the next build, which was not asked to leave anything
  store.LeaveForLater = {};
  FinishModel(store);
  EXPECT_FALSE(store.Pending.colours || store.Pending.listing);
  EXPECT_TRUE(store.ListedTriangles.empty());
  EXPECT_EQ(store.ModelListing(), "Points:\r\n00 00 00\r\n00 00 00\r\n00 00 00\r\n\r\nTriangles:\r\n 0 0 0");
}

}  // namespace
}  // namespace veltra
