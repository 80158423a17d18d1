// The option cycles of the drop-down buttons, their menu items, zoom and the colour dialogs.
#include "app/commands/command_actions.h"
#include "app/commands/option_cycles.h"
#include "app/core/drawing.h"
#include "app/core/info_panel.h"
#include "app/window/colour_choice.h"

namespace veltra {
namespace {

// The value of a preset menu item: the item's place among the items of its list. An item past
// the list's end (none is) would change nothing.
template <typename T>
bool PresetValue(const CommandCall& call, CommandId first, std::span<const T> values, T& out) {
  // Item numbers run on in list order, so Speed20 (404) less Speed1 (400) gives index 4, and the
  // fifth speed is 20.
  const int index = Offset(call.id, first);
  // On false, out keeps its old value, and the callers return without a redraw or a timer restart.
  if (index < 0 || index >= static_cast<int>(values.size())) return false;
  out = values[static_cast<std::size_t>(index)];
  return true;
}

// field selects which colour of the view is edited, so one body serves points, lines and
// triangles. The present colour is passed to GetColor, and what comes back is stored before the
// redraw.
void ChooseModelColor(CommandCall& call, std::int32_t ViewState::*field) {
  ViewState& view = call.View();
  view.*field = GetColor(call.shell, view, view.*field);
  Draw(call.state, call.shell);
}

}  // namespace

void CycleSpeedOption(CommandCall& call) {
  CycleSpeed(call.View());
  DrawAndDescribe(call.state, call.shell);
  // Speed is the timer's period, so the timer has to be started again for a new value to take
  // effect.
  MakeTimer(call.View(), call.shell);
}

void CycleAngleOption(CommandCall& call) {
  CycleAngle(call.View());
  DrawAndDescribe(call.state, call.shell);
}

void CyclePointSizeOption(CommandCall& call) {
  CyclePointSize(call.View());
  DrawAndDescribe(call.state, call.shell);
}

void CycleColorOption(CommandCall& call) {
  CycleColors(call.View());
  // CycleColors changes the view alone; the surface must be given the new background before the
  // frame is drawn.
  ApplyBackColor(call.state, call.shell);
  Draw(call.state, call.shell);
}

void ZoomIn(CommandCall& call) {
  ChangeSize(call.state.Model, +1);
  Draw(call.state, call.shell);
}

void ZoomOut(CommandCall& call) {
  ChangeSize(call.state.Model, -1);
  Draw(call.state, call.shell);
}

void SpeedItem(CommandCall& call) {
  if (!PresetValue(call, CommandId::Speed1, SpeedValues(), call.View().Speed)) return;
  DisplayInfo(call.state, call.shell);
  MakeTimer(call.View(), call.shell);
}

void AngleItem(CommandCall& call) {
  if (!PresetValue(call, CommandId::Angle001, AngleValues(), call.View().Angle)) return;
  // No timer restart is needed here, because AnimateStep reads Angle afresh for each frame.
  DisplayInfo(call.state, call.shell);
}

void PointSizeItem(CommandCall& call) {
  if (!PresetValue(call, CommandId::PointSize1, PointSizeValues(), call.View().PointSize)) return;
  DrawAndDescribe(call.state, call.shell);
}

void ChooseBackground(CommandCall& call) {
  ViewState& view = call.View();
  // The choice starts from the background now shown, which the cycle may have set. Keeping the
  // result in BackColor as well lets the seventh step of the cycle return to it.
  view.BackColor = GetColor(call.shell, view, view.CurrentBackColor);
  view.CurrentBackColor = view.BackColor;
  ApplyBackColor(call.state, call.shell);
  Draw(call.state, call.shell);
}

void ChoosePointColor(CommandCall& call) { ChooseModelColor(call, &ViewState::PointColor); }
void ChooseLineColor(CommandCall& call) { ChooseModelColor(call, &ViewState::LineColor); }
void ChooseTriangleColor(CommandCall& call) { ChooseModelColor(call, &ViewState::TriangleColor); }

}  // namespace veltra
