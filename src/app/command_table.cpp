/*
 * Maps toolbar command identifiers to their tooltip texts, through one constant table and a linear
 * search over it.
 */
#include "app/command_table.h"

#include <array>

namespace veltra {
namespace {

struct Tooltip {
  int id;
  const char* text;
};

// The size is written out: a row beyond it does not compile, and a size larger than the rows
// leaves entries with id 0 and a null text. Rows are not in order of id, so the lookup cannot be
// turned into a binary search without sorting them first.
constexpr std::array<Tooltip, 34> kTooltips{{
    {201, "Automatic Rotation"},
    {202, "Spin Around X Axis"},
    {203, "Spin Around Y Axis"},
    {204, "Spin Around Z Axis"},
    {218, "Reset Model to Initial Position"},
    {219, "Step Through a Single Rotation Cycle"},
    {205, "Display Points Only"},
    {206, "Display Lines Only"},
    {207, "Display Surfaces Only"},
    {210, "Select Model To Display"},
    {220, "Select File To Display"},
    {221, "Select Equation To Display"},
    {231, "New Equation"},
    {239, "Delete Current Equation"},
    {232, "Update Equation With Edits"},
    {233, "Save All Equation Changes"},
    {230, "Display Model Data"},
    {234, "Display Operating Instructions"},
    {208, "Implement Backface Culling"},
    {209, "Implement Depth Sorting"},
    {222, "Implement POV Projection"},
    {215, "Use Gradient Colors"},
    {216, "Display Markers (Point Mode Only)"},
    {227, "Hide Lines When Dislaying Surfaces"},
    {211, "Cycle Through/Select Timer Period"},
    {212, "Cycle Through/Select Rotation Angle"},
    {213, "Cycle Through/Select Point Size"},
    {214, "Cycle Through/Select Colors"},
    {225, "Zoom In (temporary)"},
    {226, "Zoom Out (temporary)"},
    {235, "Move the Model Left (temporary)"},
    {236, "Move the Model Right (temporary)"},
    {237, "Move the Model Up (temporary)"},
    {238, "Move the Model Down (temporary)"},
}};

}  // namespace

// The first row with the id wins, so a duplicate further down would not be seen. The text is a
// string literal that lives as long as the program; callers must not free it.
const char* CommandTooltip(int id) {
  for (const Tooltip& tip : kTooltips) {
    if (tip.id == id) return tip.text;
  }
  return nullptr;
}

}  // namespace veltra
