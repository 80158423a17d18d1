/*
 * Turns the program's state into the summary text of the information panel. InfoPanelText appends
 * line after line to one string, putting words for numeric codes and On or Off for switches, and
 * reads the state without changing it. DisplayInfo is the step that reaches the window: it passes
 * the summary together with the model's listing to the shell. The text is rebuilt in full on each
 * such call, so code that changes the state has to call DisplayInfo again for the panel to follow.
 */
#include "app/core/info_panel.h"

#include "equations/equation_commands.h"
#include "text/blanks.h"
#include "text/number_text.h"
#include "text/text_writer.h"

namespace veltra {
namespace {

constexpr int kWholeDigits = 15;
constexpr int kRealDigits = 7;

const char* ModelName(std::int32_t modelType) {
  switch (modelType) {
    case 1: return "Cube";
    case 2: return "Sphere";
    case 3: return "<equation>";
    case 4: return "<file>";
    default: return "";
  }
}

const char* DisplayModeName(std::int32_t displayType) {
  switch (displayType) {
    case 1: return "Point";
    case 2: return "Line";
    case 3: return "Surfaces";
    default: return "";
  }
}

const char* OnOff(double value) { return value != 0 ? "On" : "Off"; }

void AddLine(std::string& out, const char* label, std::string_view value) {
  std::string line = label;
  line += value;
  AppendTextLine(out, line);
}

void AddNumberLine(std::string& out, const char* label, double value, int digits) {
  AddLine(out, label, SignedNumberText(value, digits));
}

}  // namespace

// The fields tested here are the ones InfoPanelText lists in its last optional block; a switch
// added to that block but not here would stay hidden whenever it is the one switch on.
bool AnyLabSwitchOn(const ViewState& view) {
  return view.DepthTest != 0 || view.PainterErrors != 0 || view.Shading != 0 ||
         view.StageReadout != 0 || view.Overdraw != 0 || view.DepthImage != 0 ||
         view.ShowCulled != 0;
}

std::string FileNamePart(const std::string& path) {
  if (path.size() > 260) return {};
  const std::size_t slash = path.rfind('/');
  // For "/a/b.stl" the last slash is at 2, so the text from 3 on, "b.stl", is returned; a path
  // ending in a slash gives an empty name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InfoPanelText(const ProgramState& state) {
  const ViewState& view = state.View;
  std::string out;
  AddLine(out, "Model: ", ModelName(view.ModelType));
  // An empty list has no entry to index, so an equation model then shows its "Model: " line
  // without an expression below it.
  if (view.ModelType == 3 && !state.Equations.empty()) {
    const std::int32_t index = CurrentEquation(state.Equations, view);
    AppendTextLine(out, TrimBlanks(state.Equations[static_cast<std::size_t>(index)].Expression.Trimmed()));
  } else if (view.ModelType == 4) {
    AppendTextLine(out, FileNamePart(view.CurrentFileName));
    if (!state.Model.SourceNote.empty()) AppendTextLine(out, state.Model.SourceNote);
  }
  AppendTextLine(out, "");
  AddNumberLine(out, "Points: ", state.Model.PointCount(), kWholeDigits);
  AddNumberLine(out, "Triangles: ", state.Model.TriangleCount(), kWholeDigits);
  AppendTextLine(out, "");
  AddLine(out, "Display Mode: ", DisplayModeName(view.DisplayType));
  AppendTextLine(out, "");
  AddLine(out, "Backface Cullt: ", OnOff(view.BackFace));
  AddLine(out, "Depth Sort: ", OnOff(view.DepthSort));
  AddLine(out, "Projection: ", OnOff(view.Projection));
  AppendTextLine(out, "");
  AddLine(out, "Gradient: ", OnOff(view.Gradient));
  AddLine(out, "Markers: ", OnOff(view.Markers));
  if (AnyLabSwitchOn(view)) {
    AppendTextLine(out, "");
    AddLine(out, "Depth Test: ", OnOff(view.DepthTest));
    AddLine(out, "Painter's Errors: ", OnOff(view.PainterErrors));
    AddLine(out, "Shading: ", OnOff(view.Shading));
    AddLine(out, "Stage Read-out: ", OnOff(view.StageReadout));
    AddLine(out, "Overdraw: ", OnOff(view.Overdraw));
    AddLine(out, "Depth Image: ", OnOff(view.DepthImage));
    AddLine(out, "Culled Faces: ", OnOff(view.ShowCulled));
  }
  AppendTextLine(out, "");
  AddNumberLine(out, "Speed: ", view.Speed, kWholeDigits);
  AddNumberLine(out, "Angle: ", view.Angle, kRealDigits);
  AddNumberLine(out, "Point Size: ", view.PointSize, kWholeDigits);
  AppendTextLine(out, "");
  return out;
}

void DisplayInfo(ProgramState& state, Shell& shell) {
  if (state.View.DataDisplay != 1) return;
  shell.SetInfoText(InfoPanelText(state), state.Model.Listing);
}

}  // namespace veltra
