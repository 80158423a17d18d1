#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "equations/equation_list.h"
#include "model/model_store.h"

namespace veltra {

// The most points a surface may have; a larger grid builds an empty model.
inline constexpr std::int64_t kMostEquationPoints = 4'000'000;

struct EquationGrid {
  std::int32_t columns = 0;  // nx, along x
  std::int32_t rows = 0;     // ny, along y
};

// nx = (XMax - XMin) / XStep + 1 and ny likewise, rounded halves to even. Nothing when a
// bound or step is not a finite number, a step is 0, nx or ny is below 1, or the grid holds
// more than kMostEquationPoints points.
std::optional<EquationGrid> EquationGridSize(const EquationEntry& entry);

// Builds the surface of entry `index` (an index outside the list reads as 0) over its grid,
// following the build protocol. A grid that EquationGridSize refuses, or an empty list,
// builds an empty model: no points and no triangles. The points are evaluated on up to
// `threads` threads, or with 0 on as many as the program may run on and the grid is worth;
// the model is the same for any number.
void CreateEquationModel(ModelStore& store, const EquationList& equations, std::int32_t index,
                         std::size_t threads);
void CreateEquationModel(ModelStore& store, const EquationList& equations, std::int32_t index);

}  // namespace veltra
