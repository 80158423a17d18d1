// The commands that change the model shown: built-in models, model files and equations.
#include "app/busy_cursor.h"
#include "app/command_actions.h"
#include "app/drawing.h"
#include "app/equation_editor.h"
#include "app/file_choice.h"
#include "app/recent_files.h"
#include "equations/equation_file.h"
#include "sources/builtin_models.h"
#include "sources/load_outcome.h"
#include "sources/model_files.h"

namespace veltra {
namespace {

void ShowBuiltIn(CommandCall& call, std::int32_t modelType) {
  call.View().ModelType = modelType;
  BuildLeftPanel(call.state, call.shell);
  ShowModelMessage(call.state, call.shell, "");
  if (modelType == 1) {
    CreateCube(call.state.Model);
  } else {
    CreateSphere(call.state.Model);
  }
  FitDrawAndDescribe(call.state, call.shell);
}

// The equation commands that rebuild the surface of the current entry after their own step.
void RebuildEquationSurface(CommandCall& call) {
  BuildLeftPanel(call.state, call.shell);
  BuildEquationModel(call.state, call.shell);
  FitDrawAndDescribe(call.state, call.shell);
}

}  // namespace

// Loads path as the current model file. A file that leaves the model as it was (gone, refused,
// not of its kind, too large) changes nothing else either: ModelType and CurrentFileName go
// back, so what is shown and what ModelType says never disagree. Either way the status bar
// says what became of the file; one that built a model heads the recent files.
void ShowModelFile(CommandCall& call, const std::string& path) {
  ViewState& view = call.View();
  if (!ModelFileExists(path)) {
    ShowModelMessage(call.state, call.shell, DescribeLoadOutcome(path, AbsentFileOutcome(path)));
    return;
  }
  const std::int32_t oldType = view.ModelType;
  const std::string oldFile = view.CurrentFileName;
  const std::uint64_t oldListing = call.state.Model.ListingVersion;
  view.ModelType = 4;
  view.CurrentFileName = path;
  BuildLeftPanel(call.state, call.shell);
  const LoadOutcome outcome = LoadCurrentModelFile(call.state, call.shell);
  ShowModelMessage(call.state, call.shell, DescribeLoadOutcome(path, outcome));
  if (call.state.Model.ListingVersion == oldListing) {
    view.ModelType = oldType;
    view.CurrentFileName = oldFile;
    BuildLeftPanel(call.state, call.shell);
  } else {
    RememberModelFile(call.state, call.shell, path);
  }
  FitDrawAndDescribe(call.state, call.shell);
}

void NextModel(CommandCall& call) {
  {
    const BusyCursor busy(call.shell);
    const std::uint64_t oldListing = call.state.Model.ListingVersion;
    const LoadOutcome outcome = CycleModel(call.state.Model, call.View(), call.state.Equations);
    ShowModelMessage(call.state, call.shell, DescribeLoadOutcome(call.View().CurrentFileName, outcome));
    if (call.View().ModelType == 4 && call.state.Model.ListingVersion != oldListing)
      RememberModelFile(call.state, call.shell, call.View().CurrentFileName);
  }
  BuildLeftPanel(call.state, call.shell);
  FitDrawAndDescribe(call.state, call.shell);
}

void OpenModelFile(CommandCall& call) {
  call.state.SelectedFileName = SelectFile(call.View(), call.shell);
  if (!call.state.SelectedFileName.empty()) ShowModelFile(call, call.state.SelectedFileName);
}

void ShowCube(CommandCall& call) { ShowBuiltIn(call, 1); }
void ShowSphere(CommandCall& call) { ShowBuiltIn(call, 2); }

void ShowLastEquation(CommandCall& call) {
  call.View().ModelType = 3;
  RebuildEquationSurface(call);
}

void ShowLastFile(CommandCall& call) { ShowModelFile(call, call.View().CurrentFileName); }

// A recent file that is gone leaves the list, and the status bar says why.
void OpenRecentFile(CommandCall& call) {
  const auto index = static_cast<std::size_t>(Offset(call.id, CommandId::RecentFileFirst));
  if (index >= call.state.RecentFiles.size()) return;
  const std::string path = call.state.RecentFiles[index];
  if (ModelFileExists(path)) return ShowModelFile(call, path);
  ForgetRecentFile(call.state.RecentFiles, path);
  call.shell.SetRecentFiles(call.state.RecentFiles);
  ShowModelMessage(call.state, call.shell, DescribeLoadOutcome(path, AbsentFileOutcome(path)));
}

void NextEquation(CommandCall& call) {
  call.View().ModelType = 3;
  BuildLeftPanel(call.state, call.shell);
  CycleEquation(call.state, call.shell);
}

void AddEquation(CommandCall& call) {
  call.View().ModelType = 3;
  NewEquation(call.state, call.shell);
  RebuildEquationSurface(call);
}

void RemoveEquation(CommandCall& call) {
  call.View().ModelType = 3;
  DeleteEquation(call.state, call.shell);
  RebuildEquationSurface(call);
}

void UpdateEquation(CommandCall& call) {
  call.View().ModelType = 3;
  ModifyCurrentEquation(call.state, call.shell);
  RebuildEquationSurface(call);
}

void SaveEquationFile(CommandCall& call) {
  (void)SaveEquations(call.state.Equations, call.paths.EquationsFile);
}

void ShowEquationItem(CommandCall& call) {
  call.View().CurrentEquationIndex = Offset(call.id, CommandId::EquationItemFirst);
  call.View().ModelType = 3;
  RebuildEquationSurface(call);
}

}  // namespace veltra
