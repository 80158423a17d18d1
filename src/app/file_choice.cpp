/*
 * Asks for a model file and loads the current one. SelectFile only returns the path, so a caller
 * must put it into CurrentFileName before LoadCurrentModelFile can read it.
 */
#include "app/file_choice.h"

#include <algorithm>

#include "app/busy_cursor.h"
#include "sources/model_files.h"

namespace veltra {

std::string SelectFile(const ViewState& view, Shell& shell) {
  constexpr std::size_t kLongestInitialName = 259;
  std::string chosen = shell.ChooseOpenFile(view.CurrentFileName.substr(
      0, std::min(view.CurrentFileName.size(), kLongestInitialName)));
  return ModelFileExists(chosen) ? chosen : std::string();
}

void LoadCurrentModelFile(ProgramState& state, Shell& shell) {
  const BusyCursor busy(shell);
  LoadModelFile(state.Model, state.View.CurrentFileName);
}

}  // namespace veltra
