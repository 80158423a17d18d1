/*
 * Connects the equation list with the edit boxes, the equation menu and the model build. Text goes
 * out to the boxes through ShowCurrentEquation and comes back through ModifyCurrentEquation, both
 * working on the entry that CurrentEquation picks and both doing nothing unless
 * EquationEditorShown is set. Commands that change which entry is current show it again at once,
 * and those that add or remove an entry also bring the menu up to date. CycleEquation chains the
 * whole path: step, show, build, draw, describe.
 */
#include "app/editor/equation_editor.h"

#include "app/core/drawing.h"
#include "app/core/info_panel.h"
#include "app/core/suspended_redraw.h"
#include "app/editor/equation_menu.h"
#include "app/files/background_build.h"
#include "app/files/build_titles.h"
#include "app/files/file_choice.h"
#include "app/window/layout.h"
#include "equations/equation_commands.h"
#include "equations/equation_model.h"
#include "text/blanks.h"
#include "text/number_text.h"
#include "text/number_value.h"

namespace veltra {
namespace {

// Filling the boxes and checking them for edits must use the same digit count, or BoxValue would
// take untouched text for an edit.
constexpr int kRealDigits = 7;

// Pairs a control's id with the entry member it edits, so that one table drives both directions,
// filling the boxes and reading them back.
struct NumberBox {
  int id;
  float EquationEntry::*field;
};
constexpr NumberBox kNumberBoxes[] = {
    {521, &EquationEntry::XMax}, {522, &EquationEntry::XMin}, {523, &EquationEntry::XStep},
    {524, &EquationEntry::YMax}, {525, &EquationEntry::YMin}, {526, &EquationEntry::YStep},
};
constexpr int kExpressionBox = 520;
constexpr int kDescriptionBox = 527;

// A number box still showing the text the editor put there keeps the entry's value: that text
// has seven digits by the shown rounding, which for some values reads back as a neighbouring
// real, so reading it again would change a value nobody edited.
float BoxValue(Shell& shell, const NumberBox& box, const EquationEntry& entry) {
  const std::string text = shell.EditText(box.id);
  const float value = entry.*box.field;
  if (text == SignedNumberText(value, kRealDigits)) return value;
  return static_cast<float>(NumberValue(text));
}

}  // namespace

void AddProgressbar(Shell& shell) {
  shell.CreateTimingBar(TimingBarRect());
  shell.SetTimingBarPosition(0);
}

void AddEquationEditor(ProgramState& state, Shell& shell) {
  for (const EditBoxPlace& box : EquationEditorBoxes()) shell.CreateEditBox(box.id, box.area);
  state.EquationEditorShown = true;
}

void BuildLeftPanel(ProgramState& state, Shell& shell) {
  const SuspendedRedraw suspended(shell);
  shell.DestroyLeftPanel();
  // Cleared as soon as the boxes are gone and set again by AddEquationEditor, which therefore has
  // to run before ShowCurrentEquation; otherwise that call would return without filling anything.
  state.EquationEditorShown = false;
  if (state.View.DataDisplay == 1) {
    const ShellSize client = shell.ClientSize();
    AddProgressbar(shell);
    if (state.View.ModelType == 3) {
      shell.CreateInfoPanel(InfoPanelRect(client, true));
      AddEquationEditor(state, shell);
      ShowCurrentEquation(state, shell);
    } else {
      shell.CreateInfoPanel(InfoPanelRect(client, false));
    }
  }
}

void ShowCurrentEquation(const ProgramState& state, Shell& shell) {
  if (!state.EquationEditorShown || state.Equations.empty()) return;
  const EquationEntry& entry =
      state.Equations[static_cast<std::size_t>(CurrentEquation(state.Equations, state.View))];
  shell.SetEditText(kExpressionBox, TrimBlanks(entry.Expression.Trimmed()));
  shell.SetEditText(kDescriptionBox, TrimBlanks(entry.Description.Trimmed()));
  for (const NumberBox& box : kNumberBoxes) {
    shell.SetEditText(box.id, SignedNumberText(entry.*box.field, kRealDigits));
  }
}

void ModifyCurrentEquation(ProgramState& state, Shell& shell) {
  if (!state.EquationEditorShown || state.Equations.empty()) return;
  EquationEntry& entry =
      state.Equations[static_cast<std::size_t>(CurrentEquation(state.Equations, state.View))];
  std::string expression = PadEquationText(shell.EditText(kExpressionBox));
  // Compared in padded form, the form stored here, and before the move below, which gives the
  // entry the new text and leaves expression unspecified.
  const bool renamed = expression != entry.Expression;
  entry.Expression = std::move(expression);
  entry.Description = PadEquationText(shell.EditText(kDescriptionBox));
  for (const NumberBox& box : kNumberBoxes) entry.*box.field = BoxValue(shell, box, entry);
  // The menu shows the expressions: an item left with the old text would name another surface.
  if (renamed) CreateDropdownMenu(state.Equations, shell);
}

void NewEquation(ProgramState& state, Shell& shell) {
  if (state.Equations.empty()) return;
  // These two arguments pick the list operation, not this function, so there is no recursion; its
  // result is the index of the added entry.
  const std::int32_t added = NewEquation(state.Equations, state.View);
  ShowCurrentEquation(state, shell);
  AddEquationMenuItem(state.Equations, static_cast<std::size_t>(added), shell);
}

void DeleteEquation(ProgramState& state, Shell& shell) {
  // A refusal leaves the menu and the boxes as they are. After a removal the whole menu is
  // rebuilt, because its items are numbered by list index and still show the removed entry.
  if (!DeleteEquation(state.Equations, state.View)) {
    shell.ShowMessage("Cannot delete last equation!", "Delete Equation", false, "");
    return;
  }
  CreateDropdownMenu(state.Equations, shell);
  ShowCurrentEquation(state, shell);
}

bool BuildEquationModel(ProgramState& state, Shell& shell) {
  ShowModelMessage(state, shell, "");
  const std::int32_t index = state.View.CurrentEquationIndex;
  const EquationList& equations = state.Equations;
  // Filled by the lambda through its reference capture, and read once BuildInBackground has
  // returned.
  SurfaceOutcome outcome;
  const BuildEnd end = BuildInBackground(state, shell, SurfaceTitle(equations, index),
                                         [&](ModelStore& store, BuildProgress* progress) {
                                           SurfaceTuning tuning;
                                           tuning.progress = progress;
                                           outcome = CreateEquationModel(store, equations, index, tuning);
                                         });
  outcome = WithBuildEnd(outcome, end);
  ShowModelMessage(state, shell, DescribeSurfaceOutcome(outcome));
  return outcome.result != SurfaceResult::TooLarge && outcome.result != SurfaceResult::Cancelled &&
         outcome.result != SurfaceResult::OutOfMemory;
}

SurfaceOutcome WithBuildEnd(SurfaceOutcome outcome, BuildEnd end) {
  if (end == BuildEnd::Finished) return outcome;
  // Starting from a fresh outcome drops whatever an unfinished build had already recorded. Stopped
  // gives Cancelled, and an end that is neither Finished nor Stopped gives OutOfMemory.
  SurfaceOutcome kept;
  kept.result = end == BuildEnd::Stopped ? SurfaceResult::Cancelled : SurfaceResult::OutOfMemory;
  return kept;
}

bool CycleEquation(ProgramState& state, Shell& shell) {
  StepEquation(state.Equations, state.View);
  // The boxes must follow the new current entry: left showing the previous one, the next
  // "Update" would copy it over the entry now current and lose that entry's own texts.
  ShowCurrentEquation(state, shell);
  const bool shown = BuildEquationModel(state, shell);
  // Drawing and describing run whatever the build's result, since the current entry has already
  // moved on; the return value tells the caller whether the new model is in place.
  FitAndDraw(state, shell);
  DisplayInfo(state, shell);
  return shown;
}

}  // namespace veltra
