#pragma once
// What a long build says it builds: briefly on its progress bar, at more length in the
// information panel, which has the room.
#include <cstdint>
#include <string>

#include "app/core/shell.h"
#include "equations/equation_list.h"

namespace veltra {

// "Loading big.stl" on the bar, "Loading big.stl (201 MiB)" in the panel; the size is left
// out when the file's size cannot be had.
BuildTitle FileLoadTitle(const std::string& path);
// "Building the surface" on the bar, "Building the surface 2,001 × 1,001 points" (columns
// along x, then rows along y) in the panel; the grid is left out when the entry has none.
// An index outside the list names entry 0, as the build does.
BuildTitle SurfaceTitle(const EquationList& equations, std::int32_t index);

}  // namespace veltra
