// The model store's work on a large model: 3,000,000 points in 1,000,000 triangles, the size
// of a 1,000,000-facet STL file read point by point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "model/model_build.h"
#include "torus_mesh.h"

namespace veltra {
namespace {

constexpr std::int64_t kTriangles = bench::kTorusTriangles;
constexpr std::int64_t kPoints = bench::kTorusPoints;

// The torus once, so that a build below costs what a reader's build costs: copying numbers in.
const ModelStore& Torus() {
  static const ModelStore torus = [] {
    ModelStore s;
    BeginModel(s, kPoints, kTriangles);
    bench::FillTorus(s);
    return s;
  }();
  return torus;
}

void Fill(ModelStore& store) {
  const ModelStore& torus = Torus();
  for (std::size_t i = 1; i <= static_cast<std::size_t>(kPoints); ++i) {
    store.Points[i].x = torus.Points[i].x;
    store.Points[i].y = torus.Points[i].y;
    store.Points[i].z = torus.Points[i].z;
  }
  for (std::size_t j = 1; j <= static_cast<std::size_t>(kTriangles); ++j) {
    store.Triangles[j].vertex1 = torus.Triangles[j].vertex1;
    store.Triangles[j].vertex2 = torus.Triangles[j].vertex2;
    store.Triangles[j].vertex3 = torus.Triangles[j].vertex3;
  }
}

ModelStore& LargeModel() {
  static ModelStore store = [] {
    ModelStore s;
    BeginModel(s, kPoints, kTriangles);
    Fill(s);
    FinishModel(s);
    return s;
  }();
  return store;
}

void BM_BuildModelListing(benchmark::State& state) {
  ModelStore& store = LargeModel();
  for (auto _ : state) {
    BuildModelListing(store);
    benchmark::DoNotOptimize(store.ModelListing().data());
  }
  state.counters["MB"] = static_cast<double>(store.ModelListing().size()) / 1e6;
}
BENCHMARK(BM_BuildModelListing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SetPointColors(benchmark::State& state) {
  ModelStore& store = LargeModel();
  for (auto _ : state) {
    SetPointColors(store);
    benchmark::DoNotOptimize(store.Points.data());
  }
}
BENCHMARK(BM_SetPointColors)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SetTriangleColors(benchmark::State& state) {
  ModelStore& store = LargeModel();
  for (auto _ : state) {
    SetTriangleColors(store);
    benchmark::DoNotOptimize(store.Triangles.data());
  }
}
BENCHMARK(BM_SetTriangleColors)->Unit(benchmark::kMillisecond)->UseRealTime();

// Steps 3 to 5 of the build on arrays already filled.
void BM_FinishModel(benchmark::State& state) {
  ModelStore& store = LargeModel();
  for (auto _ : state) {
    FinishModel(store);
    benchmark::DoNotOptimize(store.ModelListing().data());
  }
}
BENCHMARK(BM_FinishModel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole protocol as a reader runs it, into a store that holds the previous model.
void BM_BeginFillFinish(benchmark::State& state) {
  Torus();
  ModelStore store;
  for (auto _ : state) {
    BeginModel(store, kPoints, kTriangles);
    Fill(store);
    FinishModel(store);
    benchmark::DoNotOptimize(store.ModelListing().data());
  }
}
BENCHMARK(BM_BeginFillFinish)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same into an empty store, the first model of a run: every page is fresh.
void BM_BeginFillFinishFresh(benchmark::State& state) {
  Torus();
  for (auto _ : state) {
    ModelStore store;
    BeginModel(store, kPoints, kTriangles);
    Fill(store);
    FinishModel(store);
    benchmark::DoNotOptimize(store.ModelListing().data());
    state.PauseTiming();
    store = ModelStore{};
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BeginFillFinishFresh)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace veltra

BENCHMARK_MAIN();
