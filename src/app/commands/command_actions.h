#pragma once
// What the commands run: one function per row of the command table (or one template for rows
// that differ only in the switch they turn), each a short fixed sequence of calls.
#include <cstdint>
#include <string>

#include "app/core/command_id.h"
#include "app/core/program_state.h"
#include "app/core/shell.h"

namespace veltra {

// One command as it runs: the program, its window and files, and the identifier sent.
struct CommandCall {
  ProgramState& state;
  Shell& shell;
  const ProgramPaths& paths;
  CommandId id;
  ViewState& View() { return state.View; }
};

// The tails most commands share: "draw; info" and "fit and draw; info".
void DrawAndDescribe(ProgramState& state, Shell& shell);
void FitDrawAndDescribe(ProgramState& state, Shell& shell);
void RedrawAndDescribe(ProgramState& state, Shell& shell);

// Buttons and switches (switch_commands.cpp).
template <std::int32_t ViewState::*field>
void ToggleSwitch(CommandCall& call) {
  call.View().*field ^= 1;
}
// Toggle, then project and draw anew.
template <std::int32_t ViewState::*field>
void ToggleAndDraw(CommandCall& call) {
  call.View().*field ^= 1;
  DrawAndDescribe(call.state, call.shell);
}
// Toggle, then draw the last projection again: only the colours change.
template <std::int32_t ViewState::*field>
void ToggleAndRedraw(CommandCall& call) {
  call.View().*field ^= 1;
  RedrawAndDescribe(call.state, call.shell);
}
void ToggleNoLine(CommandCall& call);
// A laboratory switch: off when it holds anything but 0, else on; then drawn anew, with the
// status bar's read-outs started again (lab_commands.cpp).
void FlipLabSwitch(CommandCall& call, std::int32_t& value);
template <std::int32_t ViewState::*field>
void ToggleLabSwitch(CommandCall& call) {
  FlipLabSwitch(call, call.View().*field);
}
template <std::int32_t ViewState::*field>
bool LabSwitchOn(const ViewState& view) {
  return view.*field != 0;
}
// "Replay" (replay.cpp).
void StartReplay(CommandCall& call);
template <std::int32_t displayType>
void ShowDisplayType(CommandCall& call) {
  call.View().DisplayType = displayType;
  DrawAndDescribe(call.state, call.shell);
}
void ResetPosition(CommandCall& call);
void StepOnce(CommandCall& call);
void ToggleDataPanel(CommandCall& call);
void ShowHelp(CommandCall& call);
void ExitProgram(CommandCall& call);

// A switch of 1 (or any odd value) shows its button pressed.
template <std::int32_t ViewState::*field>
bool SwitchPressed(const ViewState& view) {
  return (view.*field & 1) != 0;
}
bool NoLinePressed(const ViewState& view);
template <std::int32_t displayType>
bool DisplayTypePressed(const ViewState& view) {
  return view.DisplayType == displayType;
}

// Option cycles, presets, zoom, pan and colours (option_commands.cpp).
void CycleSpeedOption(CommandCall& call);
void CycleAngleOption(CommandCall& call);
void CyclePointSizeOption(CommandCall& call);
void CycleColorOption(CommandCall& call);
void ZoomIn(CommandCall& call);
void ZoomOut(CommandCall& call);
template <void (*move)(ModelStore&)>
void Pan(CommandCall& call) {
  move(call.state.Model);
  DrawAndDescribe(call.state, call.shell);
}
void SpeedItem(CommandCall& call);
void AngleItem(CommandCall& call);
void PointSizeItem(CommandCall& call);
void ChooseBackground(CommandCall& call);
void ChoosePointColor(CommandCall& call);
void ChooseLineColor(CommandCall& call);
void ChooseTriangleColor(CommandCall& call);

// Models and equations (model_commands.cpp).
// path as the model file, as if chosen in the open dialog.
void ShowModelFile(CommandCall& call, const std::string& path);
void NextModel(CommandCall& call);
void OpenModelFile(CommandCall& call);
void ShowCube(CommandCall& call);
void ShowSphere(CommandCall& call);
void ShowLastEquation(CommandCall& call);
void ShowLastFile(CommandCall& call);
void OpenRecentFile(CommandCall& call);
void NextEquation(CommandCall& call);
void AddEquation(CommandCall& call);
void RemoveEquation(CommandCall& call);
void UpdateEquation(CommandCall& call);
void SaveEquationFile(CommandCall& call);
void ShowEquationItem(CommandCall& call);

// The picture of the graphic area as a PNG file (picture_commands.cpp).
void SaveGraphicPicture(CommandCall& call);

}  // namespace veltra
