// Equation entries whose grid no memory could hold or no loop could finish: each builds an
// empty model at once, holding next to nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <limits>

#include "allocation_meter.h"
#include "equations/equation_list.h"
#include "equations/equation_model.h"
#include "hostile_files.h"

namespace veltra {
namespace {

// Each row gives the bounds and steps of one grid; the test puts them into a default equation,
// builds a model from it under PeakDuring, and expects no points, no triangles and a peak within
// the fixed allowance.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct GridCase {
  const char* name;
  // Rows are filled by position, with the maximum before the minimum on each axis.
  float xMax, xMin, xStep, yMax, yMin, yStep;
};

// Points per axis are (max - min) / step + 1, so the first row has 1,000,000 each way. The tiny
// step asks for about 10^30, more than a 64-bit integer holds.
const GridCase kRefusedGrids[] = {
    {"a grid of 10^12 points", 499999, -500000, 1, 499999, -500000, 1},
    {"just over the most points", 1000, -1000, 1, 999, -1000, 1},  // 2001 x 2000
    {"a step of 0", 30, -30, 0, 30, -30, 1},
    {"a step that is not a number", 30, -30, 1, 30, -30, kNaN},
    {"an infinite bound", kInf, -30, 1, 30, -30, 1},
    {"a step against the range", -30, 30, 1, 30, -30, 1},
    {"a tiny step", 1, 0, 1e-30f, 1, 0, 1},
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class RefusedGrid : public testing::TestWithParam<GridCase> {};

TEST_P(RefusedGrid, BuildsAnEmptyModelWithoutMemory) {
  const GridCase& c = GetParam();
  EquationEntry e = DefaultEquation();
  e.XMax = c.xMax, e.XMin = c.xMin, e.XStep = c.xStep;
  e.YMax = c.yMax, e.YMin = c.yMin, e.YStep = c.yStep;
  const EquationList list = {e};
  ModelStore store;
  const std::size_t peak = test::PeakDuring([&] { CreateEquationModel(store, list, 0); });
  EXPECT_EQ(store.PointCount(), 0);
  EXPECT_EQ(store.TriangleCount(), 0);
  // Even one byte for each of the 4,002,000 points in the smallest oversized grid would exceed
  // this 1 MiB.
  EXPECT_LE(peak, test::kFixedAllowance);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedGrid, testing::ValuesIn(kRefusedGrids),
                         [](const testing::TestParamInfo<GridCase>& p) { return test::CaseName(p.param.name); });

}  // namespace
}  // namespace veltra
