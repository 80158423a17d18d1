// What the reading child costs beside the reading itself, on a model of the size the exchange
// formats' load targets use (500,000 points, 1,000,000 triangles):
//   BM_ChildEmpty      a child that sends back an outcome without a model: the fixed cost of
//                      each reading (fork, wait, the frame's file)
//   BM_ChildRoundTrip  a child that sends the model back and the parent builds it from the
//                      frame (fork, the frame written and mapped, the checks, the build)
//   BM_BuildInProcess  the same build from arrays already in this process: what any reading
//                      does anyway, so the difference to the round trip is the containment's
// Figures: taskset -c 4,5 build/bench/bench_import_child
#include <benchmark/benchmark.h>

#include <cstdint>

#include "formats/child/import_child.h"
#include "formats/child_frame.h"
#include "formats/mesh_build.h"
#include "model/model_build.h"

namespace veltra {
namespace {

constexpr std::int64_t kPoints = 500000;
constexpr std::int64_t kTriangles = 1000000;

// A strip of triangles over a grid of points, as the child leaves it (arrays only).
const ModelStore& ChildModel() {
  static const ModelStore model = [] {
    ModelStore built;
    built.Points.assign(kPoints + 1, ModelPoint{});
    built.Triangles.assign(kTriangles + 1, ModelTriangle{});
    for (std::int64_t i = 1; i <= kPoints; ++i) {
      ModelPoint& p = built.Points[static_cast<std::size_t>(i)];
      p.x = static_cast<float>(i % 1000);
      p.y = static_cast<float>(i / 1000);
      p.z = static_cast<float>(i % 7);
    }
    for (std::int64_t j = 1; j <= kTriangles; ++j) {
      const auto a = static_cast<std::int32_t>(1 + (j % (kPoints - 2)));
      built.Triangles[static_cast<std::size_t>(j)] = {a, a + 1, a + 2};
    }
    return built;
  }();
  return model;
}

MeshOutcome ReadOutcome() {
  MeshOutcome outcome;
  outcome.points = kPoints;
  outcome.triangles = kTriangles;
  return outcome;
}

void BM_ChildEmpty(benchmark::State& state) {
  const ChildLimits limits = ChildLimitsFor(0, 0, std::nullopt);
  for (auto _ : state) {
    const ChildEnd end = RunInChild(limits, nullptr, [](int fd, BuildProgress*) {
      MeshOutcome outcome;
      outcome.result = MeshResult::NoTriangles;
      return WriteChildFrame(fd, outcome, ModelStore{});
    });
    if (end.failure != ChildFailure::None) state.SkipWithError("the child failed");
  }
}

void BM_ChildRoundTrip(benchmark::State& state) {
  const ModelStore& model = ChildModel();
  const ChildLimits limits = ChildLimitsFor(0, 0, std::nullopt);
  for (auto _ : state) {
    ModelStore store;
    const ChildEnd end = RunInChild(limits, nullptr, [&](int fd, BuildProgress*) {
      return WriteChildFrame(fd, ReadOutcome(), model);
    });
    const std::optional<MeshOutcome> built = BuildFromChildFrame(store, end.result.Bytes(), {});
    if (!built || built->result != MeshResult::Read) state.SkipWithError("the model did not come back");
    benchmark::DoNotOptimize(store.Triangles.data());
  }
}

// Records 1..count of `from` into `to` (the store's point or triangle records), each through
// `copy`: the fields a reader writes.
template <class Records, class Copy>
void CopyRecords(const Records& from, Records& to, std::int64_t count, Copy copy) {
  for (std::int64_t i = 1; i <= count; ++i) copy(from[static_cast<std::size_t>(i)], to[static_cast<std::size_t>(i)]);
}

void BM_BuildInProcess(benchmark::State& state) {
  const ModelStore& model = ChildModel();
  for (auto _ : state) {
    ModelStore store;
    FillModel(store, kPoints, kTriangles, {}, [&] {
      CopyRecords(model.Points, store.Points, kPoints, [](const ModelPoint& from, ModelPoint& p) {
        p.x = from.x;
        p.y = from.y;
        p.z = from.z;
      });
      CopyRecords(model.Triangles, store.Triangles, kTriangles, [](const ModelTriangle& from, ModelTriangle& t) {
        t.vertex1 = from.vertex1;
        t.vertex2 = from.vertex2;
        t.vertex3 = from.vertex3;
      });
      return true;
    });
    benchmark::DoNotOptimize(store.Triangles.data());
  }
}

void Configure(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(5);
  b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
  b->ReportAggregatesOnly(true);
}

BENCHMARK(BM_ChildEmpty)->Apply(Configure);
BENCHMARK(BM_ChildRoundTrip)->Apply(Configure);
BENCHMARK(BM_BuildInProcess)->Apply(Configure);

}  // namespace
}  // namespace veltra

BENCHMARK_MAIN();
