/*
 * Builds the help text from one fixed table and, while a laboratory switch is on, a second one
 * placed inside it. The view is asked at each call, so the text follows the switches as they stand
 * when help is opened. Both forms of the text come from the same joining step and differ only in
 * that block.
 */
#include "app/window/help_text.h"

#include <array>
#include <vector>

#include "app/core/info_panel.h"

namespace veltra {
namespace {

// Entries 0 to 14 run from the title to the empty line after "Display:". Adding or removing a line
// among them means changing kLabBlockAt by as much, or the laboratory block lands inside a
// neighbouring one.
constexpr std::array<const char*, 26> kHelpLines{
    "Graphic Laboratory",
    "     Built-in cube and sphere models",
    "     TOV Files (point coordinates, triangle vertices)",
    "     Stereolithography (STL) Files (Ascii and Binary)",
    "     Equations of the form z = f(x,y)",
    "",
    "Display:",
    "     3D Pipeline: rotation, backface culling, depth sorting, and projection",
    "     Points, lines, and surfaces (triangles)",
    "     Rotate automatically, single-step or using mouse",
    "     XYZ rotation set independently",
    "     Reset, zoom and pan options",
    "     Control speed, rotation angle, point size, colors",
    "     Gradient colors based point/surface-center z-coordinates",
    "",
    "Built-In Models:",
    "     Cube and sphere models built-in",
    "",
    "Files:",
    "     Reads TOV/STLA/STLB file types",
    "",
    "Equations:",
    "     Dropdown equation list is read from 'equations.txt'",
    "     New/Delete/Modify/Save equation options are provided",
    "     New creates duplicate of current equation",
    "     Plot paramenters are: XMax, XMin, XStep and then YMax, YMin, YStep",
};

// Comes after the empty line that ends the "Display:" block.
constexpr std::size_t kLabBlockAt = 15;
// The empty last entry keeps the block apart from "Built-In Models:", since the empty line already
// in kHelpLines stands before the block.
constexpr std::array<const char*, 10> kLabLines{
    "Laboratory:",
    "     Depth Test: the nearest surface in every pixel, instead of painter's order",
    "     Errors: the pixels painter's order gets wrong, in magenta",
    "     Shading: surfaces shaded by their angle to the viewer",
    "     Stages: frames per second and the time of every stage",
    "     Overdraw: how many times each pixel is painted, dark blue 1 to white 16",
    "     Depth Image: the depth buffer in grey, near white, far dark (with Depth Test)",
    "     Culled Faces: the faces culling removed, in dark grey behind the others",
    "     Replay: the frame drawn again one triangle or point at a time",
    "",
};

std::string Lines(bool lab) {
  std::vector<const char*> lines(kHelpLines.begin(), kHelpLines.end());
  // Inserting at 15 puts the block before "Built-In Models:", the entry with that index, and makes
  // 36 lines of 26. Only pointers to the literals are copied.
  if (lab) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(kLabBlockAt), kLabLines.begin(), kLabLines.end());
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  text += "\r\n\r\n";
  return text;
}

}  // namespace

std::string HelpText() { return Lines(false); }

std::string HelpText(const ViewState& view) { return Lines(AnyLabSwitchOn(view)); }

void DisplayHelp(Shell& shell, const ViewState& view) {
  shell.ShowMessage(HelpText(view), kHelpTitle, true, "");
}

}  // namespace veltra
