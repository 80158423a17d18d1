#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "model_test_support.h"
#include "support/forced_workers.h"

namespace veltra {
namespace {

using test::BuildModel;

// The store as a frame in points mode leaves it: with DrawPoints, which the fit and the reset
// then keep in step with the working coordinates.
ModelStore WithDrawPoints(ModelStore store) {
  PrepareDrawPoints(store);
  return store;
}

// A box from (10, -4, 100) to (30, 4, 106), away from the origin on every axis.
ModelStore OffsetBox() {
  return WithDrawPoints(
      BuildModel({{10, -4, 100}, {30, 4, 106}, {10, 4, 106}, {30, -4, 100}, {20, 0, 103}},
                 {{1, 2, 3}, {2, 3, 4}}));
}

void ExpectWorking(const ModelStore& store, std::size_t i, float x, float y, float z) {
  EXPECT_FLOAT_EQ(store.Points[i].x, x) << "point " << i;
  EXPECT_FLOAT_EQ(store.Points[i].y, y) << "point " << i;
  EXPECT_FLOAT_EQ(store.Points[i].z, z) << "point " << i;
  ASSERT_EQ(store.DrawPoints.size(), store.Points.size());
  EXPECT_EQ(store.DrawPoints[i].x, store.Points[i].x) << "point " << i;
  EXPECT_EQ(store.DrawPoints[i].y, store.Points[i].y) << "point " << i;
  EXPECT_EQ(store.DrawPoints[i].z, store.Points[i].z) << "point " << i;
}

TEST(ScaleToFit, CentresTheModelAndFitsItsSphereInTheShorterSide) {
  ModelStore store = OffsetBox();
  ScaleToFit(store, 300, 500);
  const float radius = std::sqrt(10.0f * 10 + 4 * 4 + 3 * 3);
  EXPECT_FLOAT_EQ(store.ModelRadius, radius);
  const float s = 300 / (2 * radius) * 0.9f;
  ExpectWorking(store, 1, -10 * s, -4 * s, -3 * s);
  ExpectWorking(store, 2, 10 * s, 4 * s, 3 * s);
  ExpectWorking(store, 5, 0, 0, 0);
  // The build stays as it was.
  EXPECT_EQ(store.Points[1].srcX, 10.0f);
  EXPECT_EQ(store.Extents.minZ, 100.0f);
}

TEST(ScaleToFit, AModelWithoutSizeKeepsItsScaleAtTheCentre) {
  const struct {
    const char* what;
    ModelStore store;
    int width, height;
    float x1;
  } cases[] = {
      {"one point", BuildModel({{7, -8, 9}}), 600, 400, 0},
      {"all points together", BuildModel({{2, 2, 2}, {2, 2, 2}}), 600, 400, 0},
      {"no width", OffsetBox(), 0, 400, -10},
      {"negative height", OffsetBox(), 600, -5, -10},
  };
  for (auto c : cases) {
    ScaleToFit(c.store, c.width, c.height);
    EXPECT_EQ(c.store.Points[1].x, c.x1) << c.what;
    EXPECT_FALSE(std::isnan(c.store.Points[1].y)) << c.what;
  }
}

TEST(ScaleToFit, AFlatModelCentresOnItsPlane) {
  ModelStore store = WithDrawPoints(BuildModel({{5, -1, 0}, {5, 1, 0}, {5, 0, 2}}));  // minX = maxX
  ScaleToFit(store, 100, 100);
  EXPECT_FLOAT_EQ(store.ModelRadius, std::sqrt(2.0f));
  const float s = 100 / (2 * std::sqrt(2.0f)) * 0.9f;
  ExpectWorking(store, 1, 0, -s, -s);
  ExpectWorking(store, 3, 0, 0, s);
}

TEST(ScaleToFit, WithoutPointsChangesNothing) {
  ModelStore none;
  none.ModelRadius = 3;
  ScaleToFit(none, 600, 400);
  EXPECT_EQ(none.ModelRadius, 3.0f);
  EXPECT_TRUE(none.Points.empty());

  ModelStore empty = BuildModel({});
  ScaleToFit(empty, 600, 400);
  EXPECT_EQ(empty.ModelRadius, 0.0f);
  EXPECT_EQ(empty.Points.size(), 1u);
}

// Rotation, zoom and pan work on the working coordinates in place; fitting starts again from
// the build, so it undoes all of them.
void TurnZoomAndPan(ModelStore& store, int steps) {
  for (int k = 0; k < steps; ++k) {
    for (std::size_t i = 1; i < store.Points.size(); ++i) {
      ModelPoint& p = store.Points[i];
      const double c = std::cos(0.02), s = std::sin(0.02);
      const float x = static_cast<float>(c * p.x - s * p.y);
      const float y = static_cast<float>(s * p.x + c * p.y);
      const float z = static_cast<float>(c * p.z + s * y);
      p.x = x * 1.1f + 3;
      p.y = y - 2;
      p.z = z;
      if (i < store.DrawPoints.size()) store.DrawPoints[i].x = p.x + 1;
    }
  }
}

TEST(ScaleToFit, UndoesEveryTurnZoomAndPan) {
  for (int steps : {1, 7, 250}) {
    ModelStore turned = OffsetBox();
    ScaleToFit(turned, 640, 480);
    TurnZoomAndPan(turned, steps);
    ScaleToFit(turned, 640, 480);

    ModelStore reset = OffsetBox();
    TurnZoomAndPan(reset, steps);
    ResetModel(reset);
    ScaleToFit(reset, 640, 480);

    for (std::size_t i = 1; i < turned.Points.size(); ++i) {
      EXPECT_EQ(turned.Points[i].x, reset.Points[i].x) << steps << " steps, point " << i;
      EXPECT_EQ(turned.Points[i].y, reset.Points[i].y) << steps << " steps, point " << i;
      EXPECT_EQ(turned.Points[i].z, reset.Points[i].z) << steps << " steps, point " << i;
      EXPECT_EQ(turned.DrawPoints[i].x, reset.DrawPoints[i].x) << steps << " steps, point " << i;
    }
    EXPECT_EQ(turned.ModelRadius, reset.ModelRadius);
  }
}

TEST(ResetModel, CopiesTheSourceBackBitForBit) {
  ModelStore store = WithDrawPoints(BuildModel({{0.1f, -7.25f, 1e-30f}, {3e38f, 0, -0.0f}}));
  TurnZoomAndPan(store, 3);
  store.Points[1].screenX = 17;
  ResetModel(store);
  for (std::size_t i = 1; i <= 2; ++i) {
    const ModelPoint& p = store.Points[i];
    EXPECT_EQ(std::memcmp(&p.x, &p.srcX, 3 * sizeof(float)), 0) << "point " << i;
    EXPECT_EQ(std::memcmp(&store.DrawPoints[i].x, &p.srcX, 3 * sizeof(float)), 0)
        << "point " << i;
  }
  EXPECT_EQ(store.Points[1].screenX, 17.0f);  // nothing but the coordinates changes
}

// Points with a coordinate that is no finite number have no place: the fit centres and scales
// the others exactly as it would without them, and leaves NaN in every working coordinate of
// theirs, in Points and DrawPoints, as the reset does.
TEST(ScaleToFit, PointsWithoutAPlaceLeaveTheOthersAsTheyWouldBe) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    test::Xyz odd;
  } cases[] = {
      {"NaN x", {nan, 4, 100}}, {"infinite y", {20, inf, 103}}, {"minus infinite z", {20, 0, -inf}},
      {"all three", {inf, -inf, nan}}, {"beyond the others", {1e30f, 1e30f, -inf}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ModelStore plain = OffsetBox();
    // The same box with the odd point first, in the middle and last.
    ModelStore odd = WithDrawPoints(BuildModel({c.odd, {10, -4, 100}, {30, 4, 106}, {10, 4, 106}, c.odd,
                                                {30, -4, 100}, {20, 0, 103}, c.odd},
                                               {{2, 3, 4}, {1, 2, 3}, {3, 4, 6}, {5, 6, 8}}));
    EXPECT_EQ(odd.PointsWithoutPlace, 3);
    EXPECT_EQ(std::memcmp(&odd.Extents, &plain.Extents, sizeof plain.Extents), 0);
    for (int round = 0; round < 2; ++round) {
      if (round == 0) {
        ScaleToFit(plain, 640, 480);
        ScaleToFit(odd, 640, 480);
        EXPECT_EQ(odd.ModelRadius, plain.ModelRadius);
      } else {
        ResetModel(plain);
        ResetModel(odd);
      }
      const std::size_t same[] = {2, 3, 4, 6, 7};
      for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(std::memcmp(&odd.Points[same[k]].x, &plain.Points[k + 1].x, 3 * sizeof(float)), 0)
            << "round " << round << ", point " << same[k];
      for (const std::size_t i : {1u, 5u, 8u})
        for (const ModelPoint* p : {&odd.Points[i], &odd.DrawPoints[i]})
          EXPECT_TRUE(std::isnan(p->x) && std::isnan(p->y) && std::isnan(p->z)) << "round " << round << ", point " << i;
    }
    // The source coordinates stay as they were read.
    EXPECT_EQ(std::memcmp(&odd.Points[5].srcX, c.odd.data(), 3 * sizeof(float)), 0);
  }
}

// A large model is measured and fitted in chunks on several threads: the extents, the working
// coordinates and the radius are those of the plain rule, one point after the other, also with
// points that have no place (a NaN or an infinity: their working coordinates are NaN and they
// count for nothing) and a largest distance that several points share, wherever the farthest
// points lie: in the middle and near the end, or first, in the first chunk.
struct LargeFitCase {
  const char* name;
  std::size_t points;
  std::vector<std::size_t> farthest;  // at x = 9999
};

bool Placed(const ModelPoint& p) {
  return std::isfinite(p.srcX) && std::isfinite(p.srcY) && std::isfinite(p.srcZ);
}

// The extents of the placed points, one after the other, and how many have no place.
std::int64_t PlainExtents(const ModelStore& store, ModelExtents& e) {
  std::int64_t without = 0;
  bool started = false;
  for (std::size_t i = 1; i < store.Points.size(); ++i) {
    const ModelPoint& p = store.Points[i];
    if (!Placed(p)) {
      ++without;
      continue;
    }
    if (!started) e = {p.srcX, p.srcX, p.srcY, p.srcY, p.srcZ, p.srcZ};
    started = true;
    e.maxX = std::max(e.maxX, p.srcX), e.minX = std::min(e.minX, p.srcX);
    e.maxY = std::max(e.maxY, p.srcY), e.minY = std::min(e.minY, p.srcY);
    e.maxZ = std::max(e.maxZ, p.srcZ), e.minZ = std::min(e.minZ, p.srcZ);
  }
  return without;
}

void ExpectPlainFit(const LargeFitCase& c, std::size_t workers) {
  SCOPED_TRACE(::testing::Message() << c.name << " on " << workers << " workers");
  const float inf = std::numeric_limits<float>::infinity();
  ModelStore store;
  BeginModel(store, static_cast<std::int64_t>(c.points), 0);
  for (std::size_t i = 1; i <= c.points; ++i) {
    ModelPoint& p = store.Points[i];
    p.x = i % 5003 == 0 ? -inf : static_cast<float>(i % 1000) * 0.37f - 100;
    p.y = static_cast<float>(i % 777) * -0.5f;
    p.z = i % 4099 == 0 ? std::nanf("") : static_cast<float>(i % 13);
  }
  for (const std::size_t i : c.farthest) store.Points[i].x = 9999;
  {
    const testing::ForcedWorkers forced(workers);
    FinishModel(store);
    ScaleToFit(store, 640, 480);
  }

  ModelExtents plainExtents;
  EXPECT_EQ(store.PointsWithoutPlace, PlainExtents(store, plainExtents));
  EXPECT_GT(store.PointsWithoutPlace, 0);
  const ModelExtents& e = store.Extents;
  EXPECT_EQ(std::memcmp(&e, &plainExtents, sizeof e), 0);
  const auto mid = [](float a, float b) { return static_cast<float>((static_cast<double>(a) + b) / 2); };
  const float centre[3] = {mid(e.minX, e.maxX), mid(e.minY, e.maxY), mid(e.minZ, e.maxZ)};
  std::vector<std::array<float, 3>> plain(c.points + 1);
  float radius = 0;
  for (std::size_t i = 1; i <= c.points; ++i) {
    const ModelPoint& p = store.Points[i];
    if (!Placed(p)) continue;
    plain[i] = {p.srcX - centre[0], p.srcY - centre[1], p.srcZ - centre[2]};
    const double x = plain[i][0], y = plain[i][1], z = plain[i][2];
    const float d = static_cast<float>(std::sqrt(x * x + y * y + z * z));
    if (std::fabs(d) > radius) radius = std::fabs(d);
  }
  EXPECT_EQ(store.ModelRadius, radius);
  const double s = static_cast<float>(480.0 / (2.0 * radius) * 0.9);
  for (std::size_t i = 1; i <= c.points; ++i) {
    const ModelPoint& p = store.Points[i];
    if (!Placed(p)) {
      ASSERT_TRUE(std::isnan(p.x) && std::isnan(p.y) && std::isnan(p.z)) << "point " << i;
      continue;
    }
    const float expected[3] = {static_cast<float>(s * plain[i][0]), static_cast<float>(s * plain[i][1]),
                               static_cast<float>(s * plain[i][2])};
    ASSERT_EQ(std::memcmp(&p.x, expected, sizeof expected), 0) << "point " << i;
  }
}

TEST(ScaleToFit, ALargeModelFitsAsThePlainRuleGives) {
  const LargeFitCase cases[] = {
      {"far points in the middle and near the end", 300000, {150000, 299997}},
      {"far points first", 70000, {1, 2}},
  };
  for (const LargeFitCase& c : cases)
    for (const std::size_t workers : testing::kWorkerCounts) ExpectPlainFit(c, workers);
}

// Before a frame in points mode has made DrawPoints there is nothing to keep in step: the fit
// and the reset give the same working coordinates and leave DrawPoints empty.
TEST(ScaleToFit, WithoutDrawPointsFitsAlikeAndLeavesThemUnmade) {
  ModelStore bare = BuildModel({{10, -4, 100}, {30, 4, 106}, {10, 4, 106}, {30, -4, 100}, {20, 0, 103}},
                               {{1, 2, 3}, {2, 3, 4}});
  ModelStore made = OffsetBox();
  ASSERT_TRUE(bare.DrawPoints.empty());
  for (int round = 0; round < 2; ++round) {
    TurnZoomAndPan(bare, 3);
    TurnZoomAndPan(made, 3);
    for (ModelStore* store : {&bare, &made}) {
      if (round == 0) ScaleToFit(*store, 640, 480);
      if (round == 1) ResetModel(*store);
    }
    EXPECT_TRUE(bare.DrawPoints.empty());
    ASSERT_EQ(bare.Points.size(), made.Points.size());
    EXPECT_EQ(std::memcmp(bare.Points.data(), made.Points.data(), bare.Points.size() * sizeof(ModelPoint)), 0)
        << "round " << round;
  }
}

}  // namespace
}  // namespace veltra
