/*
 * Words the two texts shown during a build: the panel's starts as the bar's and gains the file
 * size or the grid size when that can be had.
 */
#include "app/files/build_titles.h"

#include <filesystem>
#include <system_error>

#include "app/core/info_panel.h"
#include "equations/equation_model.h"
#include "text/quantity_text.h"

namespace veltra {

BuildTitle FileLoadTitle(const std::string& path) {
  BuildTitle title;
  title.bar = "Loading " + FileNamePart(path);
  title.panel = title.bar;
  std::error_code ec;
  // The error code form does not throw for a file that cannot be examined; the title then simply
  // lacks its size.
  const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
  if (!ec) title.panel.append(" (").append(SizeText(bytes)).append(")");
  return title;
}

BuildTitle SurfaceTitle(const EquationList& equations, std::int32_t index) {
  BuildTitle title;
  title.bar = "Building the surface";
  title.panel = title.bar;
  if (equations.empty()) return title;
  // Falling back to entry 0 relies on the empty list having returned above.
  if (index < 0 || static_cast<std::size_t>(index) >= equations.size()) index = 0;
  if (const std::optional<EquationGrid> grid = EquationGridSize(equations[static_cast<std::size_t>(index)]))
    title.panel.append(" ").append(GroupedNumber(grid->columns)).append(" \xC3\x97 ")
        .append(GroupedNumber(grid->rows)).append(" points");
  return title;
}

}  // namespace veltra
