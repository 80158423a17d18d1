#include "app/start_up.h"

#include "app/drawing.h"
#include "app/equation_editor.h"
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
    default:
      ShowModelMessage(state, shell, DescribeLoadOutcome(view.CurrentFileName,
                                                  LoadCurrentModelFile(state, shell)));
      break;
  }
}

void StartUp(ProgramState& state, Shell& shell, const ProgramPaths& paths) {
  LoadEquations(state.Equations, paths.EquationsFile);
  CreateDropdownMenu(state.Equations, shell);
  LoadSettings(state, shell, paths.SettingsFile);
  // An index below 0 or beyond the list (an edited settings file) names the first entry.
  state.View.CurrentEquationIndex = CurrentEquation(state.Equations, state.View);
  BuildStartModel(state, shell);
  BuildLeftPanel(state, shell);
  FitAndDraw(state, shell);
  DisplayInfo(state, shell);
  MakeTimer(state.View, shell);
}

}  // namespace veltra
