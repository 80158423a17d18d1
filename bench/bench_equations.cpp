// Building equation surfaces, and the evaluator on texts far larger or deeper than a user types.
#include <benchmark/benchmark.h>

#include <string>

#include "equations/equation_list.h"
#include "equations/equation_model.h"
#include "equations/evaluator.h"
#include "model/build_progress.h"

namespace veltra {
namespace {

EquationEntry DefaultExpressionOver(float step) {
  EquationEntry entry = DefaultEquation();
  entry.XStep = step;
  entry.YStep = step;
  return entry;
}

void BuildSurface(benchmark::State& state, const EquationEntry& entry, std::size_t threads,
                  bool watched = false) {
  ModelStore store;
  const EquationList list = {entry};
  for (auto _ : state) {
    BuildProgress progress;
    SurfaceTuning tuning;
    tuning.threads = threads;
    tuning.progress = watched ? &progress : nullptr;
    CreateEquationModel(store, list, 0, tuning);
    benchmark::DoNotOptimize(store.Points.data());
  }
  state.counters["points"] = store.PointCount();
}

// 61 x 61 points
void BM_DefaultEntry(benchmark::State& state) { BuildSurface(state, DefaultEquation(), 0); }
BENCHMARK(BM_DefaultEntry)->Unit(benchmark::kMillisecond);

// 1001 x 1001 points: -30..30 in steps of 0.06
void BM_Grid1001(benchmark::State& state) { BuildSurface(state, DefaultExpressionOver(0.06f), 0); }
BENCHMARK(BM_Grid1001)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Grid1001OneThread(benchmark::State& state) { BuildSurface(state, DefaultExpressionOver(0.06f), 1); }
BENCHMARK(BM_Grid1001OneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the window builds them: with a progress, counted and looked at between columns.
void BM_DefaultEntryWatched(benchmark::State& state) { BuildSurface(state, DefaultEquation(), 0, true); }
BENCHMARK(BM_DefaultEntryWatched)->Unit(benchmark::kMillisecond);
void BM_Grid1001Watched(benchmark::State& state) {
  BuildSurface(state, DefaultExpressionOver(0.06f), 0, true);
}
BENCHMARK(BM_Grid1001Watched)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same grid with nothing to evaluate: what the build protocol (colours, listing) costs.
void BM_Grid1001Constant(benchmark::State& state) {
  EquationEntry entry = DefaultExpressionOver(0.06f);
  entry.Expression = PadEquationText("0");
  BuildSurface(state, entry, 0);
}
BENCHMARK(BM_Grid1001Constant)->Unit(benchmark::kMillisecond)->UseRealTime();

// One point of the default expression, as the generator hands it to the evaluator.
void BM_EvaluatePoint(benchmark::State& state) {
  ExpressionEvaluator evaluator;
  const std::string text = "sin(sqr(( 3.06)*( 3.06)+(-4.5)*(-4.5)))" + std::string(161, ' ');
  for (auto _ : state) benchmark::DoNotOptimize(evaluator.Evaluate(text));
}
BENCHMARK(BM_EvaluatePoint);

// About 1 MB of sums and products.
void BM_EvaluateMegabyte(benchmark::State& state) {
  std::string text = "1";
  while (text.size() < (1u << 20)) text += "+2*3-1";
  ExpressionEvaluator evaluator;
  for (auto _ : state) benchmark::DoNotOptimize(evaluator.Evaluate(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_EvaluateMegabyte)->Unit(benchmark::kMillisecond);

// 100,000 nested groups.
void BM_EvaluateNested(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 100'000; ++i) text += "(1+";
  text += "1" + std::string(100'000, ')');
  ExpressionEvaluator evaluator;
  for (auto _ : state) benchmark::DoNotOptimize(evaluator.Evaluate(text));
}
BENCHMARK(BM_EvaluateNested)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltra

BENCHMARK_MAIN();
