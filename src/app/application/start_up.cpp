#include "app/application/start_up.h"

#include <string>

#include "app/commands/settings_routine.h"
#include "app/core/drawing.h"
#include "app/core/info_panel.h"
#include "app/editor/equation_editor.h"
#include "app/editor/equation_menu.h"
#include "app/files/background_build.h"
#include "app/files/file_choice.h"
#include "equations/equation_commands.h"
#include "equations/equation_file.h"
#include "sources/builtin_models.h"
#include "sources/model_files.h"

namespace veltra {

namespace {

// The stored model, false when it built none: a surface stopped or too large, a file refused.
// The status bar says why.
bool BuildStoredModel(ProgramState& state, Shell& shell) {
  ViewState& view = state.View;
  switch (view.ModelType) {
    case 2:
      BuildAtOnce(state, [](ModelStore& store, BuildProgress*) { CreateSphere(store); });
      return true;
    case 3:
      return BuildEquationModel(state, shell);
    case 4: {
      const std::uint64_t before = state.Model.ListingVersion;
      ShowModelMessage(state, shell, DescribeLoadOutcome(view.CurrentFileName, LoadCurrentModelFile(state, shell)));
      if (state.Model.ListingVersion == before) return false;
      RememberModelFile(state, shell, view.CurrentFileName);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

void BuildStartModel(ProgramState& state, Shell& shell) {
  ViewState& view = state.View;
  if (view.ModelType < 1 || view.ModelType > 4) view.ModelType = 1;
  if (view.ModelType == 4 && !ModelFileExists(view.CurrentFileName)) {
    // The stored file is gone: the cube stands in, and the status bar says why.
    view.ModelType = 1;
    ShowModelMessage(state, shell, DescribeLoadOutcome(view.CurrentFileName,
                                                AbsentFileOutcome(view.CurrentFileName)));
  }
  // A stored model that builds none (a file too large for this machine, say) would otherwise
  // leave nothing to show, at every start: the cube stands in for it too.
  if (view.ModelType != 1 && BuildStoredModel(state, shell)) return;
  // Closed while it was built: the settings keep naming it.
  if (state.Closing) return;
  view.ModelType = 1;
  BuildAtOnce(state, [](ModelStore& store, BuildProgress*) { CreateCube(store); });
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

// The start file, or the stored model when there is none or it builds no model. The reason
// the start file was refused stays in the status bar over whatever the stored model's build
// says, with that added when it has something to say (a stored file gone, say).
void OpenStartModel(ProgramState& state, Shell& shell, const std::string& startFile) {
  if (!startFile.empty() && OpenStartFile(state, shell, startFile)) return;
  if (state.Closing) return;  // the window closed while the start file was read
  const std::string refused = state.ModelMessage;
  BuildStartModel(state, shell);
  const std::string stored = state.ModelMessage;
  if (refused.empty() || stored == refused) return;
  ShowModelMessage(state, shell, stored.empty() ? refused : refused + "; " + stored);
}

}  // namespace

// Each step survives an allocation that fails in it (SurviveOutOfMemory), so the program starts
// whatever its files hold; a file it could not read is then kept from being written over.
void StartUp(ProgramState& state, Shell& shell, const ProgramPaths& paths,
             const std::string& startFile) {
  if (!SurviveOutOfMemory(state, shell, "while equations.txt was read",
                          [&] { LoadEquations(state.Equations, paths.EquationsFile); })) {
    state.Equations = {DefaultEquation()};
    state.EquationsFileUnread = true;
  }
  SurviveOutOfMemory(state, shell, "while the equation menu was made",
                     [&] { CreateDropdownMenu(state.Equations, shell); });
  if (!SurviveOutOfMemory(state, shell, "while veltra.ini was read",
                          [&] { LoadSettings(state, shell, paths.SettingsFile); }))
    state.SettingsFileUnread = true;
  // An index below 0 or beyond the list (an edited settings file) names the first entry.
  state.View.CurrentEquationIndex = CurrentEquation(state.Equations, state.View);
  SurviveOutOfMemory(state, shell, "while the program started", [&] {
    OpenStartModel(state, shell, startFile);
    if (state.Closing) return;  // nothing more to show: the window is going
    BuildLeftPanel(state, shell);
    FitAndDraw(state, shell);
    DisplayInfo(state, shell);
  });
  MakeTimer(state.View, shell);
}

}  // namespace veltra
