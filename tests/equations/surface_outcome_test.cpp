// What became of a surface: the reason a grid builds none, the refusal of a surface too large
// for the memory left, and a build that shows its progress and stops when asked.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "equation_fixtures.h"
#include "equations/equation_model.h"
#include "equations/surface_outcome.h"
#include "model/build_progress.h"
#include "model/model_build.h"

namespace veltra {
namespace {

using testing::Entry;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct RefusalCase {
  const char* name;
  EquationEntry entry;
  std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const RefusalCase kRefusals[] = {
    {"StepZero", Entry("x", -30, 30, 0, -30, 30, 1), "No surface: XStep is 0"},
    {"RowStepZero", Entry("x", -30, 30, 1, -30, 30, 0), "No surface: YStep is 0"},
    {"StepNotANumber", Entry("x", -30, 30, kNaN, -30, 30, 1), "No surface: XStep is not a finite number"},
    {"InfiniteMax", Entry("x", -30, kInf, 1, -30, 30, 1), "No surface: XMax is not a finite number"},
    {"InfiniteRowMin", Entry("x", -30, 30, 1, -kInf, 30, 1), "No surface: YMin is not a finite number"},
    {"StepAgainstTheRange", Entry("x", 30, -30, 1, -30, 30, 1),
     "No surface: from XMin 30 to XMax -30 in steps of 1 there is no column"},
    {"RowsAgainstTheRange", Entry("x", -30, 30, 1, 2.5f, -1, 0.5f),
     "No surface: from YMin 2.5 to YMax -1 in steps of .5 there is no row"},
    {"JustOverTheMostPoints", Entry("x", -1000, 1000, 1, -1000, 999, 1),
     "No surface: 2,001 x 2,000 points are more than 4,000,000"},
    {"AGridOfTenToTheTwelve", Entry("x", -500000, 499999, 1, -500000, 499999, 1),
     "No surface: 1,000,000 x 1,000,000 points are more than 4,000,000"},
    {"ATinyStep", Entry("x", 0, 1, 1e-30f, 0, 1, 1), "No surface: 1E+30 x 2 points are more than 4,000,000"},
};

class RefusedGridSays : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedGridSays, WhyItBuildsAnEmptyModel) {
  const RefusalCase& c = GetParam();
  ModelStore store;
  const SurfaceOutcome outcome = CreateEquationModel(store, EquationList{c.entry}, 0);
  EXPECT_EQ(outcome.result, SurfaceResult::GridRefused);
  EXPECT_EQ(DescribeSurfaceOutcome(outcome), c.message);
  EXPECT_EQ(store.PointCount(), 0);
  EXPECT_EQ(store.TriangleCount(), 0);
}
INSTANTIATE_TEST_SUITE_P(Grids, RefusedGridSays, ::testing::ValuesIn(kRefusals),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SurfaceOutcome, TheSurfaceBuiltSaysNothing) {
  ModelStore store;
  EXPECT_EQ(DescribeSurfaceOutcome(CreateEquationModel(store, EquationList{DefaultEquation()}, 0)), "");
  EXPECT_EQ(store.PointCount(), 3721);
  EXPECT_EQ(DescribeSurfaceOutcome(CreateEquationModel(store, EquationList{}, 0)),
            "No surface: there is no equation");
  EXPECT_EQ(store.PointCount(), 0);
}

// 1,001 x 1,001 points need some 580 MiB; told that 100 MiB are left, the generator refuses
// before it takes any, and the model before stays. Small surfaces are not checked at all.
TEST(SurfaceOutcome, ASurfaceBeyondTheMemoryLeftIsRefusedAndTheModelStays) {
  ModelStore store;
  CreateEquationModel(store, EquationList{DefaultEquation()}, 0);
  const ModelStore before = store;
  SurfaceTuning tuning;
  tuning.availableMemory = std::uint64_t{100} << 20;
  const EquationList fine = {Entry("x*y", -30, 30, 0.06f, -30, 30, 0.06f)};
  const SurfaceOutcome outcome = CreateEquationModel(store, fine, 0, tuning);
  EXPECT_EQ(outcome.result, SurfaceResult::TooLarge);
  EXPECT_EQ(outcome.points, 1002001);
  const std::string message = DescribeSurfaceOutcome(outcome);
  EXPECT_EQ(message.rfind("The surface of 1,002,001 points needs ", 0), 0u) << message;
  EXPECT_NE(message.find(" MiB of memory, 100 MiB are available"), std::string::npos) << message;
  EXPECT_EQ(store.Points.size(), before.Points.size());
  EXPECT_EQ(store.ListingVersion, before.ListingVersion);

  tuning.availableMemory = 0;  // the default grid is too small to be checked
  EXPECT_EQ(CreateEquationModel(store, EquationList{DefaultEquation()}, 0, tuning).result, SurfaceResult::Built);
}

template <class Record>
bool SameBytes(const std::vector<Record>& a, const std::vector<Record>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Record)) == 0;
}

// Watched, the build counts one unit a column and gives the very same model, on one thread or
// many.
TEST(SurfaceProgress, CountsEveryColumnAndChangesNothing) {
  const EquationList list = {Entry("sin(x)*cos(y)", -3, 3, 0.05f, -2, 2, 0.1f)};  // 121 x 41
  ModelStore plain;
  CreateEquationModel(plain, list, 0);
  for (std::size_t threads : {1u, 4u}) {
    BuildProgress progress;
    SurfaceTuning tuning;
    tuning.threads = threads;
    tuning.progress = &progress;
    ModelStore watched;
    EXPECT_EQ(CreateEquationModel(watched, list, 0, tuning).result, SurfaceResult::Built);
    EXPECT_EQ(progress.total.load(), 121u);
    EXPECT_EQ(progress.done.load(), 121u);
    EXPECT_TRUE(SameBytes(watched.Points.Settled(), plain.Points.Settled())) << threads;
    EXPECT_TRUE(SameBytes(watched.Triangles, plain.Triangles)) << threads;
    EXPECT_EQ(watched.ModelListing(), plain.ModelListing());
  }
}

// Asked to stop, it builds no column and leaves an empty model; asked part-way (here by the
// watcher once two columns are done, on one thread), it stops between columns.
TEST(SurfaceProgress, StopsBetweenColumnsWhenAsked) {
  const EquationList list = {Entry("x*y", -30, 30, 0.05f, -30, 30, 0.05f)};  // 1201 x 1201
  {
    BuildProgress progress;
    progress.stop = true;
    SurfaceTuning tuning;
    tuning.progress = &progress;
    ModelStore store;
    EXPECT_EQ(CreateEquationModel(store, list, 0, tuning).result, SurfaceResult::Cancelled);
    EXPECT_EQ(progress.done.load(), 0u);
    EXPECT_EQ(store.PointCount(), 0);
    SurfaceOutcome cancelled;
    cancelled.result = SurfaceResult::Cancelled;
    EXPECT_EQ(DescribeSurfaceOutcome(cancelled), "Surface cancelled");
  }
  BuildProgress progress;
  SurfaceTuning tuning;
  tuning.threads = 1;
  tuning.progress = &progress;
  ModelStore store;
  std::thread watcher([&] {
    while (progress.done.load() < 2) std::this_thread::yield();
    progress.stop = true;
  });
  const SurfaceOutcome outcome = CreateEquationModel(store, list, 0, tuning);
  watcher.join();
  EXPECT_EQ(outcome.result, SurfaceResult::Cancelled);
  EXPECT_LT(progress.done.load(), 1201u);
  EXPECT_EQ(store.PointCount(), 0);
}

}  // namespace
}  // namespace veltra
