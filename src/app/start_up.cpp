#include "app/start_up.h"

#include <string>

#include "app/drawing.h"
#include "app/equation_editor.h"
#include "app/equation_menu.h"
#include "app/file_choice.h"
#include "app/info_panel.h"
#include "app/settings_routine.h"
#include "equations/equation_commands.h"
#include "equations/equation_file.h"
#include "sources/builtin_models.h"
#include "sources/model_files.h"

namespace veltra {

void BuildStartModel(ProgramState& state, Shell& shell) {
  ViewState& view = state.View;
  if (view.ModelType < 1 || view.ModelType > 4) view.ModelType = 1;
  if (view.ModelType == 4 && !ModelFileExists(view.CurrentFileName)) {
    // The stored file is gone: the cube stands in, and the status bar says why.
    view.ModelType = 1;
    ShowModelMessage(state, shell, DescribeLoadOutcome(view.CurrentFileName,
                                                AbsentFileOutcome(view.CurrentFileName)));
  }
  switch (view.ModelType) {
    case 1: CreateCube(state.Model); break;
    case 2: CreateSphere(state.Model); break;
    case 3: BuildEquationModel(state, shell); break;
    default: {
      const std::uint64_t before = state.Model.ListingVersion;
      ShowModelMessage(state, shell, DescribeLoadOutcome(view.CurrentFileName,
                                                  LoadCurrentModelFile(state, shell)));
      if (state.Model.ListingVersion != before) RememberModelFile(state, shell, view.CurrentFileName);
      break;
    }
  }
}

namespace {

// The start file as the current model file; false, with ModelType and CurrentFileName as the
// settings left them, when it builds no model.
bool OpenStartFile(ProgramState& state, Shell& shell, const std::string& startFile) {
  ViewState& view = state.View;
  const std::int32_t storedType = view.ModelType;
  const std::string storedFile = view.CurrentFileName;
  view.ModelType = 4;
  view.CurrentFileName = AbsoluteModelPath(startFile);
  const std::uint64_t before = state.Model.ListingVersion;
  const LoadOutcome outcome = ModelFileExists(view.CurrentFileName)
                                  ? LoadCurrentModelFile(state, shell)
                                  : AbsentFileOutcome(view.CurrentFileName);
  ShowModelMessage(state, shell, DescribeLoadOutcome(view.CurrentFileName, outcome));
  if (state.Model.ListingVersion != before) {
    RememberModelFile(state, shell, view.CurrentFileName);
    return true;
  }
  view.ModelType = storedType;
  view.CurrentFileName = storedFile;
  return false;
}

}  // namespace

void StartUp(ProgramState& state, Shell& shell, const ProgramPaths& paths,
             const std::string& startFile) {
  LoadEquations(state.Equations, paths.EquationsFile);
  CreateDropdownMenu(state.Equations, shell);
  LoadSettings(state, shell, paths.SettingsFile);
  // An index below 0 or beyond the list (an edited settings file) names the first entry.
  state.View.CurrentEquationIndex = CurrentEquation(state.Equations, state.View);
  if (startFile.empty() || !OpenStartFile(state, shell, startFile)) BuildStartModel(state, shell);
  BuildLeftPanel(state, shell);
  FitAndDraw(state, shell);
  DisplayInfo(state, shell);
  MakeTimer(state.View, shell);
}

}  // namespace veltra
