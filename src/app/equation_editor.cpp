/*
 * Ties the edit boxes of the left panel to the current entry of the equation list, and builds the
 * model from that entry. Text travels both ways: ShowCurrentEquation fills the boxes and
 * ModifyCurrentEquation writes them back, both only while EquationEditorShown says that the boxes
 * exist. Steps that change which entry is current refill the boxes, and those that change the list
 * or an expression also bring the menu up to date.
 */
#include "app/equation_editor.h"

#include "app/busy_cursor.h"
#include "app/drawing.h"
#include "app/equation_menu.h"
#include "app/file_choice.h"
#include "app/info_panel.h"
#include "app/layout.h"
#include "equations/equation_commands.h"
#include "equations/equation_model.h"
#include "text/blanks.h"
#include "text/number_text.h"
#include "text/number_value.h"

namespace veltra {
namespace {

constexpr int kRealDigits = 7;

// Pairs a box's identifier with the entry member it edits. Showing and storing walk the same
// table, so the two directions cannot disagree about which box holds which limit.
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

}  // namespace

void AddProgressbar(Shell& shell) {
  shell.CreateTimingBar(TimingBarRect());
  shell.SetTimingBarPosition(0);
}

// The flag goes up only once the boxes exist. ShowCurrentEquation does nothing before that, so it
// has to be called after this one.
void AddEquationEditor(ProgramState& state, Shell& shell) {
  for (const EditBoxPlace& box : EquationEditorBoxes()) shell.CreateEditBox(box.id, box.area);
  state.EquationEditorShown = true;
}

void BuildLeftPanel(ProgramState& state, Shell& shell) {
  shell.SuspendRedraw(true);
  shell.DestroyLeftPanel();
  // Cleared as soon as the old boxes are gone: a panel built without the editor would otherwise
  // leave the flag up, and ModifyCurrentEquation would read boxes that no longer exist.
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
  shell.SuspendRedraw(false);
}

void ShowCurrentEquation(const ProgramState& state, Shell& shell) {
  // The index from CurrentEquation is used below without a further check, so an empty list has to
  // be turned away here.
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
  // Padded before it is compared, because the entry keeps the padded form; the bare text could
  // differ by its blanks alone and rebuild the menu for nothing.
  std::string expression = PadEquationText(shell.EditText(kExpressionBox));
  const bool renamed = expression != entry.Expression;
  entry.Expression = std::move(expression);
  entry.Description = PadEquationText(shell.EditText(kDescriptionBox));
  for (const NumberBox& box : kNumberBoxes) {
    entry.*box.field = static_cast<float>(NumberValue(shell.EditText(box.id)));
  }
  // The menu shows the expressions: an item left with the old text would name another surface.
  if (renamed) CreateDropdownMenu(state.Equations, shell);
}

void NewEquation(ProgramState& state, Shell& shell) {
  if (state.Equations.empty()) return;
  // With the list and the view as arguments this is the list's own NewEquation, not a call of this
  // function; it returns the new entry's index, which the menu needs.
  const std::int32_t added = NewEquation(state.Equations, state.View);
  ShowCurrentEquation(state, shell);
  AddEquationMenuItem(state.Equations, static_cast<std::size_t>(added), shell);
}

void DeleteEquation(ProgramState& state, Shell& shell) {
  if (!DeleteEquation(state.Equations, state.View)) {
    shell.ShowMessage("Cannot delete last equation!", "Delete Equation", false);
    return;
  }
  // Adding an entry touches one menu item, but a removal can shift the entries behind it, so the
  // whole menu is made anew.
  CreateDropdownMenu(state.Equations, shell);
  ShowCurrentEquation(state, shell);
}

void BuildEquationModel(ProgramState& state, Shell& shell) {
  ShowModelMessage(state, shell, "");
  const BusyCursor busy(shell);
  CreateEquationModel(state.Model, state.Equations, state.View.CurrentEquationIndex);
}

void CycleEquation(ProgramState& state, Shell& shell) {
  StepEquation(state.Equations, state.View);
  // The boxes must follow the new current entry: left showing the previous one, the next
  // "Update" would copy it over the entry now current and lose that entry's own texts.
  ShowCurrentEquation(state, shell);
  // The model has to be built from the new entry before it is fitted and drawn, or the picture
  // would still show the previous surface.
  BuildEquationModel(state, shell);
  FitAndDraw(state, shell);
  DisplayInfo(state, shell);
}

}  // namespace veltra
