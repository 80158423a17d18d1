// The surface built from an equation: its grid, its points, its triangles.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "equation_fixtures.h"
#include "equations/equation_model.h"
#include "equations/evaluator.h"
#include "equations/grid_text.h"
#include "model/model_build.h"

namespace veltra {
namespace {

using testing::Entry;

ModelStore Build(const EquationEntry& entry, std::size_t threads = 0) {
  ModelStore store;
  CreateEquationModel(store, EquationList{entry}, 0, threads);
  return store;
}

// Columns and rows count from 1, and the model's points start at slot 1 of Points. With 61 rows,
// column 34 and row 35 give 61 * 33 + 35 = 2048.
const ModelPoint& PointAt(const ModelStore& s, std::int32_t rows, std::int32_t column, std::int32_t row) {
  return s.Points[static_cast<std::size_t>(rows * (column - 1) + row)];
}

TEST(EquationModel, DefaultEntryIsTheKnownSurface) {
  const ModelStore s = Build(DefaultEquation());
  // 61 columns of 61 points make 3721; the 60 * 60 cells between them carry two triangles each,
  // 7200.
  ASSERT_EQ(s.PointCount(), 3721);
  ASSERT_EQ(s.TriangleCount(), 7200);
  for (std::int32_t i = 1; i <= s.PointCount(); ++i) {
    const float z = s.Points[static_cast<std::size_t>(i)].z;
    ASSERT_TRUE(z >= -1 && z <= 1) << "point " << i;
    // Rounding to two decimals once more must give back the same float, so a value that kept
    // further digits fails here.
    ASSERT_EQ(z, static_cast<float>(std::nearbyint(z * 100.0) / 100.0)) << "point " << i << " z " << z;
  }
  const ModelPoint& first = s.Points[1];
  EXPECT_EQ(first.x, -30);
  EXPECT_EQ(first.y, -30);
  EXPECT_EQ(first.endMarker, -1);
  EXPECT_EQ(s.Points[3721].endMarker, 1);
  // Column 34 lies 33 steps after -30 and row 35 lies 34 steps after it.
  const ModelPoint& at34 = PointAt(s, 61, 34, 35);  // x = 3, y = 4
  EXPECT_EQ(at34.x, 3);
  EXPECT_EQ(at34.y, 4);
  EXPECT_EQ(at34.z, -0.96f);
  EXPECT_EQ(at34.srcZ, -0.96f);
  EXPECT_TRUE(s.DrawPoints.empty());  // made by the first frame in points mode
}

TEST(EquationModel, PointsRunByColumnAndTrianglesPairPerCell) {
  // x 0..2 (three columns), y 0..1 (two rows), z = x + y
  const ModelStore s = Build(Entry("x+y", 0, 2, 1, 0, 1, 1));
  struct P {
    float x, y, z;
  };
  // y runs fastest: both rows of x = 0 come first, then those of x = 1.
  const std::vector<P> points = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 2}, {2, 0, 2}, {2, 1, 3}};
  ASSERT_EQ(s.PointCount(), 6);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ModelPoint& p = s.Points[i + 1];
    EXPECT_EQ(p.x, points[i].x) << "point " << i + 1;
    EXPECT_EQ(p.y, points[i].y) << "point " << i + 1;
    EXPECT_EQ(p.z, points[i].z) << "point " << i + 1;
  }
  // With p as a cell's lowest point number and two rows per column, the pair is {p+2, p+1, p} and
  // {p+2, p+3, p+1}. The cell at p = 1 gives {3, 2, 1} and {3, 4, 2}, the next one, at p = 3,
  // gives {5, 4, 3} and {5, 6, 4}.
  const std::vector<std::array<std::int32_t, 3>> triangles = {{3, 2, 1}, {3, 4, 2}, {5, 4, 3}, {5, 6, 4}};
  ASSERT_EQ(s.TriangleCount(), 4);
  for (std::size_t j = 0; j < triangles.size(); ++j) {
    const ModelTriangle& t = s.Triangles[j + 1];
    EXPECT_EQ((std::array<std::int32_t, 3>{t.vertex1, t.vertex2, t.vertex3}), triangles[j]) << "triangle " << j + 1;
  }
}

struct FacingCase {
  float xMin, xMax, xStep, yMin, yMax, yStep;
  int sign;  // of the z of (P2 - P1) x (P3 - P1) for every triangle of a flat surface
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of FacingCase; otherwise a failure prints the raw bytes of the struct.
void PrintTo(const FacingCase& c, std::ostream* os) {
  *os << "x " << c.xMin << ".." << c.xMax << " step " << c.xStep << ", y " << c.yMin << ".." << c.yMax
      << " step " << c.yStep << ": sign " << c.sign;
}

class EquationFacing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(EquationFacing, NormalFollowsTheSignOfTheSteps) {
  const FacingCase& c = GetParam();
  const ModelStore s = Build(Entry("0", c.xMin, c.xMax, c.xStep, c.yMin, c.yMax, c.yStep));
  // Three points each way leave 2 * 2 cells with two triangles each.
  ASSERT_EQ(s.TriangleCount(), 2 * 2 * 2);
  for (std::int32_t j = 1; j <= s.TriangleCount(); ++j) {
    const ModelTriangle& t = s.Triangles[static_cast<std::size_t>(j)];
    const Vertex3 a = VertexAt(s, t.vertex1), b = VertexAt(s, t.vertex2), d = VertexAt(s, t.vertex3);
    // The z part of the cross product. With both steps 1 the first triangle is (1,0), (0,1),
    // (0,0), which gives (-1) * 0 - 1 * (-1) = 1.
    const float nz = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
    // A triangle without area has nz 0 and counts as -1 here, so only the cases expecting 1 would
    // catch it.
    EXPECT_EQ(nz > 0 ? 1 : -1, c.sign) << "triangle " << j;
  }
}

// Reversing one axis mirrors the grid and turns the triangles over; reversing both turns them over
// twice, back to 1.
INSTANTIATE_TEST_SUITE_P(StepSigns, EquationFacing,
                         ::testing::Values(FacingCase{0, 2, 1, 0, 2, 1, 1}, FacingCase{2, 0, -1, 0, 2, 1, -1},
                                           FacingCase{0, 2, 1, 2, 0, -1, -1}, FacingCase{2, 0, -1, 2, 0, -1, 1}));

struct GridCase {
  const char* name;
  float xMin, xMax, xStep, yMin, yMax, yStep;
  // nullopt stands for a grid that must be refused.
  std::optional<std::pair<std::int32_t, std::int32_t>> size;  // columns, rows
};

void PrintTo(const GridCase& c, std::ostream* os) {
  *os << c.name;
}

class EquationGrids : public ::testing::TestWithParam<GridCase> {};

TEST_P(EquationGrids, SizeOrRefusal) {
  const GridCase& c = GetParam();
  const std::optional<EquationGrid> grid =
      EquationGridSize(Entry("x", c.xMin, c.xMax, c.xStep, c.yMin, c.yMax, c.yStep));
  // This must be an ASSERT: once past it, a grid that is set means c.size is set too, and the
  // lines below dereference both.
  ASSERT_EQ(grid.has_value(), c.size.has_value());
  if (grid) {
    EXPECT_EQ(grid->columns, c.size->first);
    EXPECT_EQ(grid->rows, c.size->second);
  }
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
using Size = std::pair<std::int32_t, std::int32_t>;

INSTANTIATE_TEST_SUITE_P(
    Sizes, EquationGrids,
    ::testing::Values(GridCase{"default", -30, 30, 1, -30, 30, 1, Size{61, 61}},
                      GridCase{"descending", 30, -30, -1, 0, 0, 1, Size{61, 1}},
                      GridCase{"tenths", -1, 1, 0.1f, -1, 1, 0.1f, Size{21, 21}},
                      GridCase{"one point", 5, 5, 1, 5, 5, 1, Size{1, 1}},
                      GridCase{"halves round to even", 0, 1.5f, 1, 0, 2.5f, 1, Size{2, 4}},
                      GridCase{"at the limit", 0, 1999, 1, 0, 1999, 1, Size{2000, 2000}},
                      GridCase{"against the range", 30, -30, 1, 0, 1, 1, std::nullopt},
                      GridCase{"zero step", 0, 1, 0, 0, 1, 1, std::nullopt},
                      GridCase{"zero row step", 0, 1, 1, 0, 0, 0, std::nullopt},
                      GridCase{"NaN bound", kNaN, 1, 1, 0, 1, 1, std::nullopt},
                      GridCase{"infinite bound", 0, 1, 1, -kInf, 1, 1, std::nullopt},
                      GridCase{"infinite step", 0, 1, kInf, 0, 1, 1, std::nullopt},
                      GridCase{"count beyond a double's reach", -3e38f, 3e38f, 1e-38f, 0, 1, 1, std::nullopt},
                      GridCase{"over the limit", 0, 2000, 1, 0, 1999, 1, std::nullopt},
                      GridCase{"long and thin over the limit", 0, 4e6f, 1, 0, 0, 1, std::nullopt}),
    [](const ::testing::TestParamInfo<GridCase>& param) {
      std::string name = param.param.name;
      // GoogleTest allows only letters, digits and underscores here and wants each name once, so
      // two case names must differ in more than punctuation. The cast matters because isalnum is
      // undefined for negative char values.
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST(EquationModel, RefusedGridReplacesTheModelByAnEmptyOne) {
  // The store is filled first, so that points left over from the earlier model would show in the
  // counts below.
  ModelStore s = Build(DefaultEquation());
  CreateEquationModel(s, EquationList{Entry("x", 0, 1, 0, 0, 1, 1)}, 0);
  EXPECT_EQ(s.PointCount(), 0);
  EXPECT_EQ(s.TriangleCount(), 0);
  // Both headings stay in the listing when there is nothing to list under them.
  EXPECT_EQ(s.ModelListing(), "Points:\r\n\r\nTriangles:");

  ModelStore fromNothing;
  // With an empty list even index 0 names no entry, and the result is again an empty model.
  CreateEquationModel(fromNothing, EquationList{}, 0);
  EXPECT_EQ(fromNothing.PointCount(), 0);
}

TEST(EquationModel, SmallGridsHaveNoTrianglesWhereCellsAreMissing) {
  const ModelStore one = Build(Entry("7", 5, 5, 1, 5, 5, 1));
  ASSERT_EQ(one.PointCount(), 1);
  EXPECT_EQ(one.TriangleCount(), 0);
  // The sole point is both first and last, and it carries the marker of the last one, 1 rather
  // than -1.
  EXPECT_EQ(one.Points[1].endMarker, 1);
  EXPECT_EQ(one.Points[1].z, 7);

  // One column of three rows has points but no neighbouring column, hence (1 - 1) * (3 - 1) = 0
  // cells.
  const ModelStore column = Build(Entry("y", 2, 2, 1, 0, 2, 1));
  ASSERT_EQ(column.PointCount(), 3);
  EXPECT_EQ(column.TriangleCount(), 0);
  EXPECT_EQ(column.Points[3].z, 2);
}

TEST(EquationModel, AccumulatedValuesDriftAndStillReadAsNumbers) {
  const ModelStore s = Build(Entry("x+1", -1, 1, 0.1f, 0, 0, 1));
  ASSERT_EQ(s.PointCount(), 21);
  // Ten additions of 0.1f to -1 collect rounding errors, so the sum ends close to 0 without
  // reaching it.
  const float eleventh = s.Points[11].x;  // meant to lie at 0
  EXPECT_NE(eleventh, 0);
  EXPECT_LT(std::fabs(eleventh), 1e-6f);
  // The last column lies slightly beyond XMax. The number of columns comes from the grid size; a
  // loop that stopped once x passed XMax would lose this one.
  EXPECT_GT(s.Points[21].x, 1.0f);
  EXPECT_LT(s.Points[21].x, 1.000001f);
  for (std::size_t i = 1; i <= 21; ++i) {
    // x + 1 rounded to two decimals, as the evaluator computes it
    const float expected = static_cast<float>(std::nearbyint((s.Points[i].x + 1.0) * 100) / 100);
    // x + 1 stays close to a multiple of 0.1, far from a halfway case at two decimals, so the
    // drift cannot tip the rounding.
    EXPECT_NEAR(s.Points[i].z, expected, 1e-6) << "column " << i << " at x " << s.Points[i].x;
  }
}

TEST(EquationModel, InfiniteValuesAreKept) {
  const ModelStore s = Build(Entry("1/x", -1, 1, 1, 0, 0, 1));
  ASSERT_EQ(s.PointCount(), 3);
  EXPECT_EQ(s.Points[1].z, -1);
  // Steps of 1 are exact in a float, so the middle x is exactly 0 and the division gives infinity,
  // which must reach the point unchanged.
  EXPECT_EQ(s.Points[2].z, std::numeric_limits<float>::infinity());
  EXPECT_EQ(s.Points[3].z, 1);
}

TEST(EquationModel, IndexOutsideTheListReadsAsTheFirstEntry) {
  // The entries differ in size, 2 * 2 = 4 points against 3 * 3 = 9, so the count alone tells which
  // one was built.
  const EquationList list = {Entry("1", 0, 1, 1, 0, 1, 1), Entry("2", 0, 2, 1, 0, 2, 1)};
  // One below the list, one just past its end, and one far outside.
  for (const std::int32_t index : {-1, 2, 1000}) {
    ModelStore s;
    CreateEquationModel(s, list, index);
    EXPECT_EQ(s.PointCount(), 4) << "index " << index;
    EXPECT_EQ(s.Points[1].z, 1) << "index " << index;
  }
  ModelStore second;
  CreateEquationModel(second, list, 1);
  EXPECT_EQ(second.PointCount(), 9);
}

// The generator prepares each expression once; every point must still get what evaluating
// its own substituted text gives.
TEST(EquationModel, EveryPointIsTheValueOfItsSubstitutedText) {
  // Besides ordinary formulas the list holds an unclosed group, a stray ")", a control character
  // and blank texts, where a prepared expression could most easily part from its substituted text.
  const char* expressions[] = {"sin(sqr(x*x+y*y))", "  -x*y ", "exp(x)+EXP(y)", "log10(x)-log2(y)",
                               "pi*x/y", "x^y", "(x", "x)+y", "2x MOD y", "\x01x", "", "   "};
  for (const char* expression : expressions) {
    const ModelStore s = Build(Entry(expression, -0.3f, 0.3f, 0.1f, -1, 1, 0.25f));
    ASSERT_EQ(s.PointCount(), 7 * 9);
    for (std::int32_t i = 1; i <= s.PointCount(); ++i) {
      const ModelPoint& p = s.Points[static_cast<std::size_t>(i)];
      // The stored p.x and p.y carry the drift of the repeated additions, so the expected value
      // must be computed from them and not from min + n * step.
      const float expected = EvaluateEquation(SubstituteGridValues(PadEquationText(expression), p.x, p.y));
      // Comparing bytes tells -0 from 0 and accepts an identical NaN; == does neither.
      ASSERT_EQ(std::memcmp(&p.z, &expected, sizeof expected), 0)
          << "expression \"" << expression << "\" at " << p.x << ", " << p.y;
    }
  }
}

TEST(EquationModel, ThreadsChangeNothing) {
  // 8 / 0.02 + 1 = 401 columns and 4 / 0.05 + 1 = 81 rows, 32,481 points to share out among the
  // threads.
  const EquationEntry entry = Entry("sin(x*y)+sqr(abs(x-y))/3", -4, 4, 0.02f, -2, 2, 0.05f);
  const ModelStore one = Build(entry, 1);
  ASSERT_EQ(one.PointCount(), 401 * 81);
  for (const std::size_t threads : {2u, 3u, 7u, 0u}) {
    const ModelStore many = Build(entry, threads);
    ASSERT_EQ(many.PointCount(), one.PointCount());
    ASSERT_EQ(many.TriangleCount(), one.TriangleCount());
    // Coordinates are sums of many steps, so work that begins in the middle of the grid must still
    // arrive at the same drifted x and y, bit for bit.
    EXPECT_EQ(std::memcmp(many.Points.data(), one.Points.data(), one.Points.size() * sizeof(ModelPoint)), 0)
        << threads << " threads";
    EXPECT_EQ(std::memcmp(many.Triangles.data(), one.Triangles.data(),
                          one.Triangles.size() * sizeof(ModelTriangle)), 0)
        << threads << " threads";
    EXPECT_EQ(many.ModelListing(), one.ModelListing()) << threads << " threads";
  }
}

}  // namespace
}  // namespace veltra
