/*
 * Checks the three axis rotations, which turn the x, y and z of Points in place: their direction,
 * their exactness at angle zero, their rounding, and models without points. Points are built
 * through BuildModel and start at index 1.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>

#include "model/model_build.h"
#include "pipeline/frame/pipeline.h"
#include "pipeline_fixtures.h"

namespace veltra {
namespace {

using testing::BuildModel;

TEST(Rotation, QuarterTurnsOfTheCubeCorner) {
  using Rotate = void (*)(ModelStore&, const float&);
  struct Case {
    const char* axis;
    Rotate rotate;
    float x, y, z;
  };
  const Case cases[] = {
      {"X", RotateAroundX, 50, -50, 50},
      {"Y", RotateAroundY, 50, 50, -50},
      {"Z", RotateAroundZ, -50, 50, 50},
  };
  // The float nearest to pi / 2 has a cosine of about -4e-8, not 0, so a coordinate of 50 is off
  // by some 2e-6, well within the tolerance of 1e-4.
  const float quarter = static_cast<float>(std::numbers::pi / 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    ModelStore store;
    BuildModel(store, {{50, 50, 50}, {1, 2, 3}}, {});
    PrepareDrawPoints(store);  // as points mode leaves it, in step with the working coordinates
    ResetModel(store);
    c.rotate(store, quarter);
    EXPECT_NEAR(store.Points[1].x, c.x, 1e-4);
    EXPECT_NEAR(store.Points[1].y, c.y, 1e-4);
    EXPECT_NEAR(store.Points[1].z, c.z, 1e-4);
    // Only the working coordinates of Points turn.
    EXPECT_EQ(store.Points[1].srcX, 50);
    EXPECT_EQ(store.DrawPoints[1].x, 50);
    EXPECT_EQ(store.DrawPoints[1].y, 50);
  }
}

TEST(Rotation, AngleZeroLeavesEveryCoordinateBitIdentical) {
  ModelStore store;
  BuildModel(store, {{0.1f, -3.7e-12f, 1e30f}, {-0.0f, 123456.789f, -2.5f}, {1e-40f, 7, -1}}, {});
  const std::vector<ModelPoint> before = store.Points;
  const float zero = 0;
  RotateAroundX(store, zero);
  RotateAroundY(store, zero);
  RotateAroundZ(store, zero);
  for (std::size_t i = 1; i < before.size(); ++i) {
    // Bits are compared because == takes -0.0 and 0.0 as equal. In a sum of products -0.0 + 0.0
    // gives 0.0, so the signs of the second point's other coordinates matter too.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.Points[i].x), std::bit_cast<std::uint32_t>(before[i].x));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.Points[i].y), std::bit_cast<std::uint32_t>(before[i].y));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.Points[i].z), std::bit_cast<std::uint32_t>(before[i].z));
  }
}

TEST(Rotation, EachNewCoordinateIsRoundedFromDoubleProducts) {
  // With products rounded to float before the sum the result would differ in the last bit.
  ModelStore store;
  // The new y is near 12.8 million, where floats lie 1 apart, while 0.3 contributes only about
  // 0.19.
  BuildModel(store, {{0, 16777215.0f, 0.3f}}, {});
  const float angle = 0.7f;
  RotateAroundX(store, angle);
  const double c = std::cos(double{angle}), s = std::sin(double{angle});
  EXPECT_EQ(store.Points[1].y, static_cast<float>(c * 16777215.0 - s * double{0.3f}));
  // This uses the old y, so a rotation must not feed its new y into z.
  EXPECT_EQ(store.Points[1].z, static_cast<float>(s * 16777215.0 + c * double{0.3f}));
}

TEST(Rotation, ModelsWithoutPointsAreLeftAlone) {
  for (int n : {-1, 0}) {
    ModelStore store;
    BuildModel(store, {}, {});
    // Clearing also removes slot 0, and PointCount() becomes -1; a loop bound converted to
    // unsigned would turn that into a huge number.
    if (n < 0) store.Points.clear();
    const float angle = 1;
    RotateAroundX(store, angle);
    RotateAroundY(store, angle);
    RotateAroundZ(store, angle);
    EXPECT_EQ(store.PointCount(), n);
  }
}

}  // namespace
}  // namespace veltra
