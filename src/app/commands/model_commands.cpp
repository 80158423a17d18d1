// The commands that change the model shown: built-in models, model files and equations.
#include "app/commands/command_actions.h"
#include "app/core/drawing.h"
#include "app/core/info_panel.h"
#include "app/core/program_paths.h"
#include "app/editor/equation_editor.h"
#include "app/files/background_build.h"
#include "app/files/build_titles.h"
#include "app/files/file_choice.h"
#include "app/files/recent_files.h"
#include "app/files/save_message.h"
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
  BuildAtOnce(call.state, [modelType](ModelStore& store, BuildProgress*) {
    if (modelType == 1) {
      CreateCube(store);
    } else {
      CreateSphere(store);
    }
  });
  FitDrawAndDescribe(call.state, call.shell);
}

// What the model shown was made from: its ModelType and, for a surface, its entry.
struct ShownModel {
  std::int32_t modelType;
  std::int32_t equationIndex;
};

ShownModel Shown(CommandCall& call) { return {call.View().ModelType, call.View().CurrentEquationIndex}; }

// A surface that was not built (stopped, too large, out of memory) leaves the model before, and
// ModelType and the current entry go back with it, so that the panel, the editor and the model
// never disagree; the list keeps what the command did to it.
void KeepShownModel(CommandCall& call, const ShownModel& shown) {
  ViewState& view = call.View();
  const bool otherType = view.ModelType != shown.modelType;
  view.ModelType = shown.modelType;
  view.CurrentEquationIndex = shown.equationIndex;
  if (otherType) {
    BuildLeftPanel(call.state, call.shell);
  } else {
    ShowCurrentEquation(call.state, call.shell);
  }
}

// The equation commands that rebuild the surface of the current entry after their own step.
void RebuildEquationSurface(CommandCall& call, const ShownModel& shown) {
  BuildLeftPanel(call.state, call.shell);
  if (!BuildEquationModel(call.state, call.shell)) KeepShownModel(call, shown);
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

namespace {

// The config folder of an installed copy is made on its first save.
SaveOutcome SaveIntoItsFolder(const EquationList& equations, const ProgramPaths& paths) {
  const SaveOutcome folder = MakeConfigFolder(paths.ConfigFolder);
  return folder ? SaveEquations(equations, paths.EquationsFile) : folder;
}

// What the progress bar and the panel say while the next model of the cycle is built.
BuildTitle NextModelTitle(const ViewState& view, const EquationList& equations) {
  if (view.ModelType == 2) return SurfaceTitle(equations, view.CurrentEquationIndex);
  if (view.ModelType == 3 && ModelFileExists(view.CurrentFileName)) return FileLoadTitle(view.CurrentFileName);
  return {"Building the model", "Building the model"};
}

// What the status bar says about the model the cycle came to.
std::string NextModelMessage(const ViewState& cycled, const LoadOutcome& file,
                             const SurfaceOutcome& surface, BuildEnd end) {
  if (cycled.ModelType == 4) return DescribeLoadOutcome(cycled.CurrentFileName, WithBuildEnd(file, end));
  if (cycled.ModelType == 3) return DescribeSurfaceOutcome(WithBuildEnd(surface, end));
  return {};
}

}  // namespace

// The cycle is worked out on a copy of the options, which the build thread alone touches; a
// build that does not finish leaves ModelType as it was, with the model.
void NextModel(CommandCall& call) {
  ViewState cycled = call.View();
  const std::uint64_t oldListing = call.state.Model.ListingVersion;
  LoadOutcome file;
  SurfaceOutcome surface;
  const EquationList& equations = call.state.Equations;
  const BuildEnd end = BuildInBackground(call.state, call.shell, NextModelTitle(cycled, equations),
                                         [&](ModelStore& store, BuildProgress* progress) {
                                           file = CycleModel(store, cycled, equations, progress, &surface);
                                         });
  if (end == BuildEnd::Finished) call.View().ModelType = cycled.ModelType;
  ShowModelMessage(call.state, call.shell, NextModelMessage(cycled, file, surface, end));
  if (end == BuildEnd::Finished && cycled.ModelType == 4 && call.state.Model.ListingVersion != oldListing)
    RememberModelFile(call.state, call.shell, cycled.CurrentFileName);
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
  const ShownModel shown = Shown(call);
  call.View().ModelType = 3;
  RebuildEquationSurface(call, shown);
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
  const ShownModel shown = Shown(call);
  call.View().ModelType = 3;
  BuildLeftPanel(call.state, call.shell);
  if (CycleEquation(call.state, call.shell)) return;
  KeepShownModel(call, shown);
  DisplayInfo(call.state, call.shell);
}

void AddEquation(CommandCall& call) {
  const ShownModel shown = Shown(call);
  call.View().ModelType = 3;
  NewEquation(call.state, call.shell);
  RebuildEquationSurface(call, shown);
}

// The entry of the model shown is gone: a surface not built leaves the current entry where the
// delete put it.
void RemoveEquation(CommandCall& call) {
  ShownModel shown = Shown(call);
  call.View().ModelType = 3;
  DeleteEquation(call.state, call.shell);
  shown.equationIndex = call.View().CurrentEquationIndex;
  RebuildEquationSurface(call, shown);
}

void UpdateEquation(CommandCall& call) {
  const ShownModel shown = Shown(call);
  call.View().ModelType = 3;
  ModifyCurrentEquation(call.state, call.shell);
  RebuildEquationSurface(call, shown);
}

void SaveEquationFile(CommandCall& call) {
  const std::string& path = call.paths.EquationsFile;
  const SaveOutcome saved = call.state.EquationsFileUnread
                                ? FailedWith("it was not read whole at start, and saving would lose what it holds")
                                : SaveIntoItsFolder(call.state.Equations, call.paths);
  if (!saved) ShowSaveFailure(call.shell, "Save Equations", SaveFailureMessage(path, saved));
}

void ShowEquationItem(CommandCall& call) {
  const ShownModel shown = Shown(call);
  call.View().CurrentEquationIndex = Offset(call.id, CommandId::EquationItemFirst);
  call.View().ModelType = 3;
  RebuildEquationSurface(call, shown);
}

}  // namespace veltra
