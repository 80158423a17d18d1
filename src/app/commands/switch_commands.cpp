// The buttons and switches of the command table that change no model.
#include "app/commands/command_actions.h"
#include "app/core/drawing.h"
#include "app/core/info_panel.h"
#include "app/editor/equation_editor.h"
#include "app/window/help_text.h"
#include "app/window/layout.h"
#include "text/rounding.h"

namespace veltra {

void DrawAndDescribe(ProgramState& state, Shell& shell) {
  Draw(state, shell);
  DisplayInfo(state, shell);
}

void FitDrawAndDescribe(ProgramState& state, Shell& shell) {
  FitAndDraw(state, shell);
  DisplayInfo(state, shell);
}

void RedrawAndDescribe(ProgramState& state, Shell& shell) {
  DrawAgain(state, shell);
  DisplayInfo(state, shell);
}

// NoLine is a real; it toggles as the whole number it holds.
void ToggleNoLine(CommandCall& call) {
  ViewState& view = call.View();
  // The bit flip acts on the rounded value: 0 becomes 1, 1 becomes 0, and a stored 2 becomes 3,
  // which NoLinePressed also reads as on.
  view.NoLine = static_cast<float>(RoundToInt32(view.NoLine) ^ 1);
  RedrawAndDescribe(call.state, call.shell);
}

bool NoLinePressed(const ViewState& view) { return (RoundToInt32(view.NoLine) & 1) != 0; }

void ResetPosition(CommandCall& call) {
  ResetModel(call.state.Model);
  // The fit has to follow the reset, since it scales the points that ResetModel leaves.
  FitAndDraw(call.state, call.shell);
}

void StepOnce(CommandCall& call) {
  // A step is taken only while PowerOn is 0; otherwise the command does nothing.
  if (call.View().PowerOn == 0) AnimateStep(call.state, call.shell);
}

void ToggleDataPanel(CommandCall& call) {
  // The flag flips before the two calls below, so both the panel and the layout are given the new
  // setting.
  call.View().DataDisplay ^= 1;
  BuildLeftPanel(call.state, call.shell);
  ResizeDialog(call.state, call.shell);
}

void ShowHelp(CommandCall& call) { DisplayHelp(call.shell, call.View()); }

void ExitProgram(CommandCall& call) { call.shell.CloseWindow(); }

}  // namespace veltra
