#include "equations/equation_model.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "equations/evaluator.h"
#include "equations/grid_expression.h"
#include "model/model_build.h"
#include "model/model_memory.h"
#include "model/parallel_chunks.h"
#include "text/number_text.h"
#include "text/quantity_text.h"
#include "text/rounding.h"

namespace veltra {
namespace {

// Fewer points than this per thread cost more in starting threads than they save.
constexpr std::size_t kPointsPerThread = 20'000;

// Surfaces above this size have their memory checked first; below it the check would cost
// more than it can save, and a failure is still caught where the command began.
constexpr std::uint64_t kCheckedModelBytes = std::uint64_t{64} << 20;

struct AxisCount {
  double count = NAN;   // nx or ny, NaN when the axis gives none
  std::string refusal;  // why not
};

std::string RealText(float v) { return NumberText(v, 7); }

// A count as the refusal writes it: grouped while it is a whole number of at most 15 digits.
std::string CountText(double n) {
  return n < 1e15 ? GroupedNumber(static_cast<std::int64_t>(n)) : NumberText(n, 7);
}

// One axis: 'X' with its columns or 'Y' with its rows.
AxisCount CountAlong(char axis, const char* item, float max, float min, float step) {
  const std::string name(1, axis);
  if (!std::isfinite(max)) return {NAN, name + "Max is not a finite number"};
  if (!std::isfinite(min)) return {NAN, name + "Min is not a finite number"};
  if (!std::isfinite(step)) return {NAN, name + "Step is not a finite number"};
  if (step == 0) return {NAN, name + "Step is 0"};
  const double count = RoundHalfEven((static_cast<double>(max) - min) / step + 1);
  if (std::isfinite(count) && count >= 1) return {count, {}};
  return {NAN, "from " + name + "Min " + RealText(min) + " to " + name + "Max " + RealText(max) +
                   " in steps of " + RealText(step) + " there is no " + item};
}

// The values of one axis, accumulated in 4-byte reals as the grid is walked, and what stands
// for each in the expression, all in one buffer.
struct AxisValues {
  std::vector<float> values;
  std::string texts;
  std::vector<std::size_t> starts;  // text i is texts[starts[i], starts[i + 1])

  AxisValues(const GridExpression& expression, float first, float step, std::int32_t count) {
    values.reserve(static_cast<std::size_t>(count));
    starts.reserve(static_cast<std::size_t>(count) + 1);
    ExpressionEvaluator evaluator;
    float v = first;
    for (std::int32_t i = 0; i < count; ++i) {
      values.push_back(v);
      starts.push_back(texts.size());
      texts += expression.ValueText(evaluator, v);
      v = v + step;
    }
    starts.push_back(texts.size());
  }
  std::string_view Text(std::size_t i) const {
    return std::string_view(texts).substr(starts[i], starts[i + 1] - starts[i]);
  }
};

struct SurfaceBuild {
  ModelStore& store;
  const GridExpression& expression;
  const AxisValues& xs;
  const AxisValues& ys;
  std::size_t rows;
  BuildProgress* progress;

  // Column c counts from 0 here; point p = rows * c + r + 1. A stop asked is seen between
  // columns.
  void Columns(std::size_t begin, std::size_t end) const {
    ExpressionEvaluator evaluator;
    std::string text;
    for (std::size_t c = begin; c < end && !StopAsked(progress); ++c) {
      for (std::size_t r = 0; r < rows; ++r) {
        ModelPoint& p = store.Points[rows * c + r + 1];
        p.x = xs.values[c];
        p.y = ys.values[r];
        p.z = expression.Evaluate(evaluator, text, xs.Text(c), ys.Text(r));
      }
      if (c > 0) Triangles(c);
      AddWorkDone(progress, 1);
    }
  }

  // The pairs of column c (c >= 1) in the order they are made: row by row, the cell between
  // rows r and r + 1 of columns c - 1 and c, split along (c, r) - (c - 1, r + 1).
  void Triangles(std::size_t c) const {
    std::size_t t = 2 * (c - 1) * (rows - 1) + 1;
    for (std::size_t r = 0; r + 1 < rows; ++r) {
      const auto v = static_cast<std::int32_t>(rows * c + r + 1);
      const auto ny = static_cast<std::int32_t>(rows);
      ModelTriangle& first = store.Triangles[t++];
      first.vertex1 = v;
      first.vertex2 = v - ny + 1;
      first.vertex3 = v - ny;
      ModelTriangle& second = store.Triangles[t++];
      second.vertex1 = v;
      second.vertex2 = v + 1;
      second.vertex3 = v + 1 - ny;
    }
  }
};

void BuildEmptyModel(ModelStore& store) {
  BeginModel(store, 0, 0);
  FinishModel(store);
}

SurfaceOutcome Refused(SurfaceResult result, std::string reason = {}) {
  SurfaceOutcome outcome;
  outcome.result = result;
  outcome.reason = std::move(reason);
  return outcome;
}

// Nothing when the surface fits in the memory left, else the refusal.
std::optional<SurfaceOutcome> RefuseTooLarge(const ModelStore& store, std::int64_t points,
                                             std::int64_t triangles, const SurfaceTuning& tuning) {
  if (ModelMemoryBytes(points, triangles) <= kCheckedModelBytes) return std::nullopt;
  const MemoryCheck check = CheckModelMemory(store, points, triangles, 0, tuning.availableMemory);
  if (check.fits) return std::nullopt;
  SurfaceOutcome outcome = Refused(SurfaceResult::TooLarge);
  outcome.points = points;
  outcome.bytesNeeded = check.needed;
  outcome.bytesAvailable = check.available;
  return outcome;
}

}  // namespace

EquationGridCheck CheckEquationGrid(const EquationEntry& entry) {
  const AxisCount columns = CountAlong('X', "column", entry.XMax, entry.XMin, entry.XStep);
  if (!columns.refusal.empty()) return {std::nullopt, columns.refusal};
  const AxisCount rows = CountAlong('Y', "row", entry.YMax, entry.YMin, entry.YStep);
  if (!rows.refusal.empty()) return {std::nullopt, rows.refusal};
  if (!(columns.count * rows.count <= static_cast<double>(kMostEquationPoints)))
    return {std::nullopt, CountText(columns.count) + " x " + CountText(rows.count) +
                              " points are more than " + GroupedNumber(kMostEquationPoints)};
  return {EquationGrid{static_cast<std::int32_t>(columns.count), static_cast<std::int32_t>(rows.count)}, {}};
}

std::optional<EquationGrid> EquationGridSize(const EquationEntry& entry) {
  return CheckEquationGrid(entry).grid;
}

SurfaceOutcome CreateEquationModel(ModelStore& store, const EquationList& equations, std::int32_t index,
                                   const SurfaceTuning& tuning) {
  if (equations.empty()) {
    BuildEmptyModel(store);
    return Refused(SurfaceResult::NoEntry);
  }
  if (index < 0 || static_cast<std::size_t>(index) >= equations.size()) index = 0;
  const EquationEntry& entry = equations[static_cast<std::size_t>(index)];
  const EquationGridCheck grid = CheckEquationGrid(entry);
  if (!grid.grid) {
    BuildEmptyModel(store);
    return Refused(SurfaceResult::GridRefused, grid.refusal);
  }

  const auto columns = static_cast<std::size_t>(grid.grid->columns);
  const auto rows = static_cast<std::size_t>(grid.grid->rows);
  const auto points = static_cast<std::int64_t>(columns * rows);
  const auto triangles = static_cast<std::int64_t>(2 * (columns - 1) * (rows - 1));
  if (std::optional<SurfaceOutcome> refused = RefuseTooLarge(store, points, triangles, tuning)) return *refused;
  BeginModel(store, points, triangles, tuning.progress);
  if (StopAsked(tuning.progress)) {
    BuildEmptyModel(store);
    return Refused(SurfaceResult::Cancelled);
  }
  const GridExpression expression(entry.Expression.Padded());
  const AxisValues xs(expression, entry.XMin, entry.XStep, grid.grid->columns);
  const AxisValues ys(expression, entry.YMin, entry.YStep, grid.grid->rows);
  const SurfaceBuild build{store, expression, xs, ys, rows, tuning.progress};

  // Every point depends on its own x and y alone, so columns may be done on any thread.
  const std::size_t wanted =
      tuning.threads != 0 ? tuning.threads : std::min(WorkerCount(), columns * rows / kPointsPerThread);
  const std::size_t chunks = std::clamp<std::size_t>(wanted, 1, columns);
  AddWorkAhead(tuning.progress, columns);
  RunChunks(chunks, [&](std::size_t k) {
    build.Columns(ChunkStart(0, columns, chunks, k), ChunkStart(0, columns, chunks, k + 1));
  });
  if (StopAsked(tuning.progress)) {
    BuildEmptyModel(store);
    return Refused(SurfaceResult::Cancelled);
  }
  FinishModel(store);
  return {};
}

SurfaceOutcome CreateEquationModel(ModelStore& store, const EquationList& equations, std::int32_t index,
                                   std::size_t threads) {
  SurfaceTuning tuning;
  tuning.threads = threads;
  return CreateEquationModel(store, equations, index, tuning);
}

SurfaceOutcome CreateEquationModel(ModelStore& store, const EquationList& equations, std::int32_t index) {
  return CreateEquationModel(store, equations, index, SurfaceTuning{});
}

}  // namespace veltra
