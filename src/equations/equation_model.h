#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "equations/equation_list.h"
#include "equations/surface_outcome.h"
#include "model/build_progress.h"
#include "model/model_store.h"

namespace veltra {

// The most points a surface may have; a larger grid builds an empty model.
inline constexpr std::int64_t kMostEquationPoints = 4'000'000;

struct EquationGrid {
  std::int32_t columns = 0;  // nx, along x
  std::int32_t rows = 0;     // ny, along y
};

// The grid of an entry, or the reason it has none, in words ("XStep is 0").
struct EquationGridCheck {
  std::optional<EquationGrid> grid;
  std::string refusal;
};

// nx = (XMax - XMin) / XStep + 1 and ny likewise, rounded halves to even. Nothing when a
// bound or step is not a finite number, a step is 0, nx or ny is below 1, or the grid holds
// more than kMostEquationPoints points.
EquationGridCheck CheckEquationGrid(const EquationEntry& entry);
std::optional<EquationGrid> EquationGridSize(const EquationEntry& entry);

struct SurfaceTuning {
  // Up to this many threads evaluate the points; 0: as many as the program may run on and the
  // grid is worth. The model is the same for any number.
  std::size_t threads = 0;
  // Where the build shows how far it has come (one unit a column) and learns, between
  // columns, that it is to stop; null: no one watches.
  BuildProgress* progress = nullptr;
  // The memory the check before a large build may assume the process can still take; unset:
  // what the system says.
  std::optional<std::uint64_t> availableMemory;
};

// Builds the surface of entry `index` (an index outside the list reads as 0) over its grid,
// following the build protocol. A grid that CheckEquationGrid refuses, or an empty list,
// builds an empty model: no points and no triangles. A surface too large for the memory left
// (checked for surfaces of more than 64 MiB) is refused and the store stays as it was.
SurfaceOutcome CreateEquationModel(ModelStore& store, const EquationList& equations, std::int32_t index,
                                   const SurfaceTuning& tuning);
SurfaceOutcome CreateEquationModel(ModelStore& store, const EquationList& equations, std::int32_t index,
                                   std::size_t threads);
SurfaceOutcome CreateEquationModel(ModelStore& store, const EquationList& equations, std::int32_t index);

}  // namespace veltra
