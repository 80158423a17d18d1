#include "equations/equation_model.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "equations/evaluator.h"
#include "equations/grid_expression.h"
#include "model/model_build.h"
#include "model/parallel_chunks.h"
#include "text/rounding.h"

namespace veltra {
namespace {

// Fewer points than this per thread cost more in starting threads than they save.
constexpr std::size_t kPointsPerThread = 20'000;

// nx or ny as a double, or NaN when it cannot be one.
double AxisCount(float max, float min, float step) {
  if (!std::isfinite(max) || !std::isfinite(min) || !std::isfinite(step) || step == 0) return NAN;
  const double count = RoundHalfEven((static_cast<double>(max) - min) / step + 1);
  return std::isfinite(count) && count >= 1 ? count : NAN;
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

  // Column c counts from 0 here; point p = rows * c + r + 1.
  void Columns(std::size_t begin, std::size_t end) const {
    ExpressionEvaluator evaluator;
    std::string text;
    for (std::size_t c = begin; c < end; ++c) {
      for (std::size_t r = 0; r < rows; ++r) {
        ModelPoint& p = store.Points[rows * c + r + 1];
        p.x = xs.values[c];
        p.y = ys.values[r];
        p.z = expression.Evaluate(evaluator, text, xs.Text(c), ys.Text(r));
      }
      if (c > 0) Triangles(c);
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

}  // namespace

std::optional<EquationGrid> EquationGridSize(const EquationEntry& entry) {
  const double columns = AxisCount(entry.XMax, entry.XMin, entry.XStep);
  const double rows = AxisCount(entry.YMax, entry.YMin, entry.YStep);
  // NaN fails every comparison, so a refused axis fails here too
  if (!(columns * rows <= static_cast<double>(kMostEquationPoints))) return std::nullopt;
  return EquationGrid{static_cast<std::int32_t>(columns), static_cast<std::int32_t>(rows)};
}

void CreateEquationModel(ModelStore& store, const EquationList& equations, std::int32_t index,
                         std::size_t threads) {
  if (equations.empty()) return BuildEmptyModel(store);
  if (index < 0 || static_cast<std::size_t>(index) >= equations.size()) index = 0;
  const EquationEntry& entry = equations[static_cast<std::size_t>(index)];
  const std::optional<EquationGrid> grid = EquationGridSize(entry);
  if (!grid) return BuildEmptyModel(store);

  const auto columns = static_cast<std::size_t>(grid->columns);
  const auto rows = static_cast<std::size_t>(grid->rows);
  BeginModel(store, static_cast<std::int64_t>(columns * rows),
             static_cast<std::int64_t>(2 * (columns - 1) * (rows - 1)));
  const GridExpression expression(entry.Expression.Padded());
  const AxisValues xs(expression, entry.XMin, entry.XStep, grid->columns);
  const AxisValues ys(expression, entry.YMin, entry.YStep, grid->rows);
  const SurfaceBuild build{store, expression, xs, ys, rows};

  // Every point depends on its own x and y alone, so columns may be done on any thread.
  const std::size_t wanted = threads != 0 ? threads : std::min(WorkerCount(), columns * rows / kPointsPerThread);
  const std::size_t chunks = std::clamp<std::size_t>(wanted, 1, columns);
  RunChunks(chunks, [&](std::size_t k) {
    build.Columns(ChunkStart(0, columns, chunks, k), ChunkStart(0, columns, chunks, k + 1));
  });
  FinishModel(store);
}

void CreateEquationModel(ModelStore& store, const EquationList& equations, std::int32_t index) {
  CreateEquationModel(store, equations, index, 0);
}

}  // namespace veltra
