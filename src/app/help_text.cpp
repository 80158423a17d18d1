/*
 * Joins a fixed table of lines into the help text, anew on each call, and shows it in a message
 * box.
 */
#include "app/help_text.h"

#include <array>

namespace veltra {
namespace {

// The size must match the entries: with one entry fewer the last element is a null pointer, which
// HelpText would append as a string; with one more the table does not compile.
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

}  // namespace

std::string HelpText() {
  std::string text;
  for (std::size_t i = 0; i < kHelpLines.size(); ++i) {
    // The break goes before each line but the first, so 26 lines take 25 breaks, and the two added
    // at the end make 27.
    if (i > 0) text += "\r\n";
    text += kHelpLines[i];
  }
  text += "\r\n\r\n";
  return text;
}

void DisplayHelp(Shell& shell) { shell.ShowMessage(HelpText(), kHelpTitle, true); }

}  // namespace veltra
