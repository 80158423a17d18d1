// The model store's work on a large model: 3,000,000 points in 1,000,000 triangles, the size
// of a 1,000,000-facet STL file read point by point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "model/model_build.h"

namespace veltra {
namespace {

constexpr std::int64_t kTriangles = 1000000;
constexpr std::int64_t kPoints = 3 * kTriangles;

// A closed surface as an STL export lists it: facet after facet along a torus of a few
// hundred units, each facet with its own three points, so neighbouring lines hold nearby
// numbers of both signs.
void Shape(ModelStore& store) {
  constexpr int kAround = 1000;  // kAround x kAcross quads, two facets each
  constexpr int kAcross = static_cast<int>(kTriangles / 2 / kAround);
  auto at = [](int u, int v, ModelPoint& p) {
    const double a = 6.283185307179586 * u / kAround, b = 6.283185307179586 * v / kAcross;
    const double ring = 250 + 80 * std::cos(b);
    p.x = static_cast<float>(ring * std::cos(a));
    p.y = static_cast<float>(ring * std::sin(a));
    p.z = static_cast<float>(80 * std::sin(b));
  };
  std::size_t i = 1, j = 1;
  for (int u = 0; u < kAround; ++u) {
    for (int v = 0; v < kAcross; ++v) {
      const int corners[2][3][2] = {{{u, v}, {u + 1, v}, {u + 1, v + 1}},
                                    {{u, v}, {u + 1, v + 1}, {u, v + 1}}};
      for (const auto& facet : corners) {
        ModelTriangle& t = store.Triangles[j++];
        t.vertex1 = static_cast<std::int32_t>(i);
        t.vertex2 = static_cast<std::int32_t>(i + 1);
        t.vertex3 = static_cast<std::int32_t>(i + 2);
        for (const auto& c : facet) at(c[0], c[1], store.Points[i++]);
      }
    }
  }
}

// The torus once, so that a build below costs what a reader's build costs: copying numbers in.
const ModelStore& Torus() {
  static const ModelStore torus = [] {
    ModelStore s;
    BeginModel(s, kPoints, kTriangles);
    Shape(s);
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
    benchmark::DoNotOptimize(store.ModelListing.data());
  }
  state.counters["MB"] = static_cast<double>(store.ModelListing.size()) / 1e6;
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
    benchmark::DoNotOptimize(store.ModelListing.data());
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
    benchmark::DoNotOptimize(store.ModelListing.data());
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
    benchmark::DoNotOptimize(store.ModelListing.data());
    state.PauseTiming();
    store = ModelStore{};
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BeginFillFinishFresh)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace veltra

BENCHMARK_MAIN();
