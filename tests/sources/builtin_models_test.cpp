/*
 * Builds the two built-in models, a cube and a sphere, into a ModelStore and compares them with
 * worked-out coordinates, triangle lists, colours and normals. Points and triangles are numbered
 * from 1, so the loops index both arrays with the same numbers that the listing and the triangles'
 * vertex fields use. Shape and facing are checked on the source coordinates, while the drawing
 * coordinates x, y and z are read after ScaleToFit. The tests share no state; the last one reuses
 * a single store to show that a build leaves nothing of the model before it.
 */
#include "sources/builtin_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "model/model_build.h"

namespace veltra {
namespace {

struct Vec {
  double x, y, z;
};

// The index is a vertex number as a triangle holds it and goes into Points unchanged. It must name
// an existing point, because operator[] does not check it.
Vec Source(const ModelStore& store, std::int32_t index) {
  const ModelPoint& p = store.Points[static_cast<std::size_t>(index)];
  return {p.srcX, p.srcY, p.srcZ};
}

// (P2 - P1) x (P3 - P1), the normal the culling pass takes.
Vec Normal(const ModelStore& store, const ModelTriangle& t) {
  // The sign depends on the order of the vertices. Cube triangle 1 (1 4 3) gives u = (100, 0, 0)
  // and v = (100, 100, 0), so its normal is (0, 0, 10000); swapping two vertices would negate it.
  const Vec a = Source(store, t.vertex1), b = Source(store, t.vertex2), c = Source(store, t.vertex3);
  const Vec u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
  return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

// Direction of the triangle's normal relative to the model's centre at the origin: positive
// outwards, negative inwards.
double Outwardness(const ModelStore& store, const ModelTriangle& t) {
  const Vec a = Source(store, t.vertex1), b = Source(store, t.vertex2), c = Source(store, t.vertex3);
  // The sum of the corners is three times the triangle's centroid, and the tests use just the sign
  // of the product. For cube triangle 1 it is 10000 * -150 = -1500000, which is inwards.
  const Vec n = Normal(store, t);
  return n.x * (a.x + b.x + c.x) + n.y * (a.y + b.y + c.y) + n.z * (a.z + b.z + c.z);
}

// Red is in the lowest byte and blue in the third: Rgb(255, 0, 0) is 255 and Rgb(0, 0, 255) is
// 16711680, the two plain numbers used below.
std::int32_t Rgb(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }

TEST(Cube, HasItsCornersAndFitsLikeAnyModel) {
  ModelStore store;
  CreateCube(store);
  ASSERT_EQ(store.PointCount(), 8);
  ASSERT_EQ(store.TriangleCount(), 12);
  const ModelExtents& e = store.Extents;
  for (float v : {e.maxX, e.maxY, e.maxZ}) EXPECT_EQ(v, 50.0f);
  for (float v : {e.minX, e.minY, e.minZ}) EXPECT_EQ(v, -50.0f);

  // The radius is the distance from the centre to a corner, 86.60. Times the scale of 2.078 that
  // makes about 180, so the model's sphere spans about 360 of the smaller side, 400.
  ScaleToFit(store, 600, 400);
  EXPECT_FLOAT_EQ(store.ModelRadius, 50 * std::sqrt(3.0f));
  const float scale = store.Points[7].x / 50;  // the centre is the origin: 50 maps to 50 s
  EXPECT_NEAR(scale, 2.078, 0.0005);
  EXPECT_FLOAT_EQ(store.Points[1].x, -50 * scale);
  EXPECT_FLOAT_EQ(store.Points[1].y, -50 * scale);
  EXPECT_FLOAT_EQ(store.Points[8].z, 50 * scale);
}

TEST(Cube, ListsItsPointsAndTriangles) {
  ModelStore store;
  CreateCube(store);
  EXPECT_EQ(store.ModelListing(),
            "Points:\r\n"
            "-50 -50 -50\r\n"
            "-50 50 -50\r\n"
            "50 50 -50\r\n"
            "50 -50 -50\r\n"
            "-50 -50 50\r\n"
            "-50 50 50\r\n"
            "50 50 50\r\n"
            "50 -50 50\r\n"
            "\r\n"
            "Triangles:\r\n"
            " 1 4 3\r\n"
            " 1 3 2\r\n"
            " 5 1 2\r\n"
            " 5 2 6\r\n"
            " 8 5 6\r\n"
            " 8 6 7\r\n"
            " 4 8 7\r\n"
            " 4 7 3\r\n"
            " 3 7 6\r\n"
            " 3 6 2\r\n"
            " 4 1 5\r\n"
            " 4 5 8");
}

TEST(Cube, IsColouredByHeight) {
  ModelStore store;
  CreateCube(store);
  for (std::size_t i = 1; i <= 8; ++i) {
    const ModelPoint& p = store.Points[i];
    // Points below zero are blue (255 * 65536) and those above are red.
    EXPECT_EQ(p.gradientColor, p.srcZ < 0 ? 16711680 : 255) << "point " << i;
  }
  // Faces across z, then the sides: each side triangle has one or two corners on top.
  const std::int32_t low = Rgb(0, 255, 220), high = Rgb(220, 255, 0);
  // Entry 0 is a filler, as triangles count from 1. Triangle 3 (5 1 2) has one corner at z = 50
  // and takes the low colour; triangle 4 (5 2 6) has two and takes the high one.
  const std::int32_t want[13] = {0,    Rgb(0, 0, 255), Rgb(0, 0, 255), low, high, 255, 255,
                                 high, low,            high,           low, low,  high};
  for (std::size_t j = 1; j <= 12; ++j)
    EXPECT_EQ(store.Triangles[j].gradientColor, want[j]) << "triangle " << j;
  EXPECT_EQ(store.TriangleZMax, 50.0f);
  EXPECT_EQ(store.TriangleZMin, -50.0f);
}

TEST(Cube, MarksItsEndsAndFacesInwards) {
  ModelStore store;
  CreateCube(store);
  // The marker follows the numbering and not the height: here -1 is on a bottom corner, on the
  // sphere it is on the top pole.
  EXPECT_EQ(store.Points[1].endMarker, -1);
  EXPECT_EQ(store.Points[8].endMarker, 1);
  for (std::size_t i = 2; i <= 7; ++i) EXPECT_EQ(store.Points[i].endMarker, 0);
  for (std::size_t j = 1; j <= 12; ++j)
    EXPECT_LT(Outwardness(store, store.Triangles[j]), 0) << "triangle " << j;
  // Seen down the z axis, the face at z = -50 turns toward the viewer, the one at +50 away.
  EXPECT_GT(Normal(store, store.Triangles[1]).z, 0);
  EXPECT_GT(Normal(store, store.Triangles[2]).z, 0);
  EXPECT_LT(Normal(store, store.Triangles[5]).z, 0);
  EXPECT_LT(Normal(store, store.Triangles[6]).z, 0);
}

TEST(Sphere, HasRingsOfTwentyBetweenThePoles) {
  ModelStore store;
  CreateSphere(store);
  // Two poles and 20 rings of 20 points make 402. Each pole has a fan of 20 triangles and each of
  // the 19 bands between rings has 40, so 20 + 20 + 760 = 800.
  ASSERT_EQ(store.PointCount(), 402);
  ASSERT_EQ(store.TriangleCount(), 800);

  struct Expected {
    std::size_t point;
    float x, y, z;
  };
  const Expected cases[] = {
      {1, 0, 0, 100},
      {2, 0, 42.592f, 90.476f},
      {401, -13.284f, 40.467f, -90.476f},
      {402, 0, 0, -100},
  };
  for (const Expected& c : cases) {
    EXPECT_NEAR(store.Points[c.point].srcX, c.x, 0.001) << "point " << c.point;
    EXPECT_NEAR(store.Points[c.point].srcY, c.y, 0.001) << "point " << c.point;
    EXPECT_NEAR(store.Points[c.point].srcZ, c.z, 0.001) << "point " << c.point;
  }
  EXPECT_EQ(store.Points[2].srcX, 0.0f);
  // Rings 10 and 11 straddle the equator.
  EXPECT_NEAR(store.Points[20 * 9 + 2].srcZ, 4.762, 0.001);
  // Ring r begins at point 20 * (r - 1) + 2 and lies at z = 100 - r * 200 / 21, which gives 4.762
  // for ring 10 and -4.762 for ring 11.
  EXPECT_NEAR(store.Points[20 * 10 + 2].srcZ, -4.762, 0.001);
  EXPECT_NEAR(store.Points[20 * 9 + 2].srcY, 99.887, 0.001);

  for (std::size_t i = 1; i <= 402; ++i) {
    const ModelPoint& p = store.Points[i];
    // The sum is formed in double so that the tight tolerance measures the stored floats and not
    // the rounding of this check.
    const double d = std::sqrt(double{p.srcX} * p.srcX + double{p.srcY} * p.srcY +
                               double{p.srcZ} * p.srcZ);
    EXPECT_NEAR(d, 100, 100 * 4e-7) << "point " << i;
  }
}

TEST(Sphere, StepsByTheRoundedAngle) {
  ModelStore store;
  CreateSphere(store);
  // Points advance from +y toward +x by 0.314; the twentieth leaves a wider last segment.
  const ModelPoint& second = store.Points[3];
  EXPECT_GT(second.srcX, 0);
  EXPECT_NEAR(std::atan2(second.srcX, second.srcY), 0.314, 1e-6);
  const ModelPoint& last = store.Points[21];
  // Point 21 is the last of the first ring and has a negative x, so its angle from +y comes out
  // negative. The gap back to point 2 is 6.28319 - 5.966 = 0.31719, a little more than the step.
  const double gap = -std::atan2(last.srcX, last.srcY);
  EXPECT_NEAR(gap, 6.2831853 - 19 * 0.314, 1e-5);
  EXPECT_NEAR(gap, 0.3172, 0.0001);
}

TEST(Sphere, TrianglesCoverEveryPointAndFaceOutwards) {
  ModelStore store;
  CreateSphere(store);
  std::set<std::int32_t> named;
  for (std::size_t j = 1; j <= 800; ++j) {
    const ModelTriangle& t = store.Triangles[j];
    for (std::int32_t v : {t.vertex1, t.vertex2, t.vertex3}) {
      EXPECT_TRUE(v >= 1 && v <= 402) << "triangle " << j << " names " << v;
      named.insert(v);
    }
    EXPECT_TRUE(t.vertex1 != t.vertex2 && t.vertex2 != t.vertex3 && t.vertex1 != t.vertex3)
        << "triangle " << j;
    EXPECT_GT(Outwardness(store, t), 0) << "triangle " << j;
  }
  // With each number already known to lie in 1 to 402, a set of 402 means that no point is left
  // unused.
  EXPECT_EQ(named.size(), 402u);

  // Triangles 1 to 20 are the fan at point 1, 21 to 40 the fan at point 402, and 41 to 800 the
  // bands, two triangles to a segment. Numbers 20, 40, 79, 80 and 800 are in the closing segments,
  // where the ring wraps from its last point back to its first.
  const struct {
    std::size_t triangle;
    std::int32_t v1, v2, v3;
  } cases[] = {
      {1, 1, 3, 2},        {19, 1, 21, 20},     {20, 1, 2, 21},      {21, 402, 382, 383},
      {40, 402, 401, 382}, {41, 2, 23, 22},     {42, 2, 3, 23},      {79, 21, 22, 41},
      {80, 21, 2, 22},     {800, 381, 362, 382},
  };
  for (const auto& c : cases) {
    const ModelTriangle& t = store.Triangles[c.triangle];
    EXPECT_EQ(t.vertex1, c.v1) << "triangle " << c.triangle;
    EXPECT_EQ(t.vertex2, c.v2) << "triangle " << c.triangle;
    EXPECT_EQ(t.vertex3, c.v3) << "triangle " << c.triangle;
  }
}

TEST(Sphere, MarksThePolesAndShowsItsNorthFromAbove) {
  ModelStore store;
  CreateSphere(store);
  EXPECT_EQ(store.Points[1].endMarker, -1);
  EXPECT_EQ(store.Points[402].endMarker, 1);
  for (std::size_t j = 1; j <= 800; ++j) {
    const ModelTriangle& t = store.Triangles[j];
    const float z1 = store.Points[t.vertex1].srcZ, z2 = store.Points[t.vertex2].srcZ,
                z3 = store.Points[t.vertex3].srcZ;
    // Triangles of the band between rings 10 and 11 have corners on both sides of zero and match
    // neither branch.
    if (z1 > 0 && z2 > 0 && z3 > 0) {
      EXPECT_GT(Normal(store, t).z, 0) << "triangle " << j;
    } else if (z1 < 0 && z2 < 0 && z3 < 0) {
      EXPECT_LT(Normal(store, t).z, 0) << "triangle " << j;
    }
  }
  EXPECT_EQ(store.Points[1].gradientColor, 255);
  EXPECT_EQ(store.Points[402].gradientColor, 16711680);
}

TEST(BuiltinModels, EachBuildReplacesTheModelWhole) {
  ModelStore once;
  CreateSphere(once);
  ModelStore twice;
  CreateCube(twice);
  // Scaling and the drawing copy leave state in the store that a build which merely overwrote the
  // points could carry over.
  ScaleToFit(twice, 300, 300);
  PrepareDrawPoints(twice);  // as a frame in points mode leaves it
  CreateSphere(twice);
  CreateSphere(twice);
  ASSERT_EQ(twice.Points.size(), once.Points.size());
  ASSERT_EQ(twice.Triangles.size(), once.Triangles.size());
  // Comparing raw bytes is stricter than comparing fields: a leftover in any member shows, and
  // even -0.0 differs from 0.0. The sizes are asserted first so that neither array is read past
  // its end.
  EXPECT_EQ(std::memcmp(twice.Points.data(), once.Points.data(),
                        once.Points.size() * sizeof(ModelPoint)),
            0);
  EXPECT_TRUE(twice.DrawPoints.empty());  // the build discards the drawing copy before
  EXPECT_EQ(std::memcmp(twice.Triangles.data(), once.Triangles.data(),
                        once.Triangles.size() * sizeof(ModelTriangle)),
            0);
  EXPECT_EQ(twice.ModelListing(), once.ModelListing());

  // Going from 402 points to 8 shows that the tail of the larger model is dropped too.
  CreateCube(twice);
  EXPECT_EQ(twice.PointCount(), 8);
  EXPECT_EQ(twice.TriangleCount(), 12);
}

}  // namespace
}  // namespace veltra
