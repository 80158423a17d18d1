/*
 * Checks the facing value that CullBackfaces stores on a triangle, and the steps behind it.
 * ComputeTriangleNormal leaves its normal in Points[0], a scratch slot, and ComputeFacing reads it
 * there, so the normal has to come first. The facing is a dot product with the eye's direction,
 * rounded to a 32-bit integer and held as a float. The cases cover a cube, single triangles at the
 * limits of that arithmetic, stores with nothing in them, and the rounding on its own.
 */
#include "pipeline/geometry/culling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "pipeline_fixtures.h"

namespace veltra {
namespace {

using testing::BuildModel;

// With the eye on the z axis at 1000, only the normal's z counts: 10000 times 1000 gives the
// 10000000 of the far face. A negative facing marks the near one.
TEST(Culling, CubeKeepsItsFarFaceAndDropsItsNearOne) {
  ModelStore store;
  testing::BuildCube(store);
  ViewState view = testing::TestView(0, 0);
  CullBackfaces(store, view);
  EXPECT_EQ(store.Triangles[1].facing, 10000000.0f);
  EXPECT_EQ(store.Triangles[2].facing, 10000000.0f);
  EXPECT_LT(store.Triangles[5].facing, 0);
  EXPECT_LT(store.Triangles[6].facing, 0);
  // The scratch normal is that of the last triangle, 12 = (4, 5, 8) on the face y = -50.
  EXPECT_EQ(store.Points[0].x, 0);
  // Two edges of length 100 give a normal of length 10000. It has no z part, hence the facing of 0
  // below.
  EXPECT_EQ(store.Points[0].y, 10000);
  EXPECT_EQ(store.Points[0].z, 0);
  EXPECT_EQ(store.Triangles[12].facing, 0);  // seen edge-on
}

TEST(Culling, NormalAndFacingOfOneTriangle) {
  ModelStore store;
  testing::BuildCube(store);
  const std::int32_t five = 5;
  // Called once: the three facings below reuse the normal it leaves in Points[0], and only POV
  // changes between them.
  ComputeTriangleNormal(store, five);
  EXPECT_EQ(store.Points[0].x, 0);
  EXPECT_EQ(store.Points[0].y, 0);
  EXPECT_EQ(store.Points[0].z, -10000);
  ViewState view = testing::TestView(0, 0);
  EXPECT_EQ(ComputeFacing(store, view), -10000000);
  view.POV = -1000;  // the eye on the other side keeps the other face
  EXPECT_EQ(ComputeFacing(store, view), 10000000);
  view.POV = 0;
  EXPECT_EQ(ComputeFacing(store, view), 0);
}

// In these cases the facing is the normal's z times pov. For the half, 0.5 * 0.0009765625 * 1024
// is exactly 0.5 and goes to the even 0; with 1.5 in place of 0.5 the product is 1.5 and goes to
// 2.
TEST(Culling, FacingValues) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::vector<testing::Xyz> points;
    testing::Tri tri;
    float pov;
    float facing;
  };
  // Products beyond 32 bits stop at the ends of the range, and one that is no number gives 0. In
  // the last case corner 7 does not exist and counts as the origin: the edges (-10, 10, 0) and
  // (-10, 0, 0) give a normal z of 100, times 1000 is 100000.
  const Case cases[] = {
      {"two equal vertices", {{0, 0, 0}, {5, 5, 0}, {9, 1, 0}}, {1, 2, 2}, 1000, 0},
      {"all in a line", {{0, 0, 0}, {1, 1, 0}, {3, 3, 0}}, {1, 2, 3}, 1000, 0},
      {"product below one half", {{0, 0, 0}, {0.02f, 0, 0}, {0, 0.02f, 0}}, {1, 2, 3}, 1000, 0},
      {"product a half: even", {{0, 0, 0}, {0.5f, 0, 0}, {0, 0.0009765625f, 0}}, {1, 2, 3}, 1024, 0},
      {"product one and a half: even", {{0, 0, 0}, {1.5f, 0, 0}, {0, 0.0009765625f, 0}}, {1, 2, 3}, 1024, 2},
      {"beyond 32 bits, positive", {{0, 0, 0}, {1e6f, 0, 0}, {0, 1e6f, 0}}, {1, 2, 3}, 1000, 2147483647.0f},
      {"beyond 32 bits, negative", {{0, 0, 0}, {0, 1e6f, 0}, {1e6f, 0, 0}}, {1, 2, 3}, 1000, -2147483648.0f},
      {"infinite normal z", {{0, 0, 0}, {3e38f, 0, 0}, {0, 3e38f, 0}}, {1, 2, 3}, 1000, 2147483647.0f},
      {"undefined dot product", {{0, 0, 0}, {0, inf, 0}, {0, 0, 1}}, {1, 2, 3}, 1000, 0},
      {"vertices outside the model", {{10, 0, 0}, {0, 10, 0}}, {1, 2, 7}, 1000, 100000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelStore store;
    BuildModel(store, c.points, {c.tri});
    ViewState view = testing::TestView(0, 0);
    view.POV = c.pov;
    CullBackfaces(store, view);
    EXPECT_EQ(store.Triangles[1].facing, c.facing);
  }
}

TEST(Culling, ModelsWithoutTrianglesOrPoints) {
  ModelStore store;
  ViewState view = testing::TestView(0, 0);
  CullBackfaces(store, view);  // nothing built yet
  EXPECT_EQ(ComputeFacing(store, view), 0);
  BuildModel(store, {{1, 2, 3}}, {});
  CullBackfaces(store, view);
  EXPECT_EQ(store.Points[0].z, 0);
  // Triangles but no points: every vertex is the origin.
  store.Points.clear();
  // Two entries, because slot 0 holds no triangle and the one under test sits at 1.
  store.Triangles.assign(2, ModelTriangle{});
  store.Triangles[1] = {1, 2, 3, 0, 0, 0, 5};
  CullBackfaces(store, view);
  EXPECT_EQ(store.Triangles[1].facing, 0);
}

// The frame's rounding of a facing gives what RoundToInt32 gives: halves to even on both
// sides of zero, signed zeros, the ends of the 32-bit range and just inside them, values
// beyond it, infinities and NaN, and a spread of ordinary products.
TEST(Culling, FacingRoundsAsRoundToInt32) {
  const double inf = std::numeric_limits<double>::infinity();
  // 0.49999999999999994 is the largest double below one half; adding 0.5 and cutting off the
  // fraction would wrongly turn it into 1.
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994,
                                -0.49999999999999994, 1e-300, -1e-300, 4503599627370495.5,
                                2147483646.5, 2147483647.0, 2147483647.4, 2147483647.5,
                                2147483648.0, -2147483647.5, -2147483648.0, -2147483648.4,
                                -2147483648.5, -2147483649.0, 1e19, -1e19, inf, -inf,
                                std::numeric_limits<double>::quiet_NaN()};
  // A fixed seed, with the multiplication wrapping at 64 bits, gives the same values on every run.
  std::uint64_t seed = 12345;
  for (int k = 0; k < 2000; ++k) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // The top 53 bits divided by 2 to the 53rd, which a double holds exactly, so 1 is not reached.
    const double unit = static_cast<double>(seed >> 11) / 9007199254740992.0;  // [0, 1)
    // The scale runs from 1 to 2 to the 39th, so the larger values reach about 2 to the 38th on
    // either side, well past the 32-bit range.
    values.push_back((unit - 0.5) * std::ldexp(1.0, k % 40));
    values.push_back(std::round(values.back()) + 0.5);  // a half
  }
  for (double v : values) EXPECT_EQ(RoundFacing(v), RoundToInt32(v)) << v;
}

}  // namespace
}  // namespace veltra
