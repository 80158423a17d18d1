#pragma once
#include <cstdint>

#include "equations/equation_list.h"
#include "model/model_store.h"

namespace veltra {

// Builds the surface of entry `index` (an index outside the list reads as 0) over its grid.
void CreateEquationModel(ModelStore& store, const EquationList& equations, std::int32_t index);

}  // namespace veltra
