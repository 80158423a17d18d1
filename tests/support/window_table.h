/*
 * Ties each listed CommandPlace to the ordered entries expected there, so that a test can walk
 * kPlaces, build the same list from the program and compare the two. Entries are compared through
 * the equality of Shown, and the PrintTo overloads give googletest a readable form of them for its
 * failure messages. The data is constant and needs no call before it is used. A change to a label,
 * icon, separator or position in the program has to be made here as well.
 */
#pragma once
// The toolbars and menus as the program shows them, written out by hand: each label with its
// command identifier, kind, icon and the separator before it, in order. The command table must
// give exactly these, and the window's buttons must send them.
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/command_table.h"

namespace veltra::testing {

using enum CommandKind;

// The entries in kPlaces fill these members by position, so a member added or moved here shifts
// the meaning of every row written out in full.
struct Shown {
  int id;
  std::string label;
  CommandKind kind;
  std::string icon;  // empty for menu items
  bool gapBefore;
  // Compares all five members, so a wrong icon or a missing separator makes two entries differ
  // just as a wrong identifier does.
  bool operator==(const Shown&) const = default;
};

// Googletest finds this overload by the namespace of its argument, so it has to stay in the
// namespace of Shown. An empty icon and a missing separator print nothing: entry 803 ends after
// its kind, while 804 adds " after a separator".
inline void PrintTo(const Shown& s, std::ostream* os) {
  // Indexed by the numeric value of the kind, so the names must stand in the order of those
  // values, with one for every kind that can be printed.
  constexpr const char* kKinds[] = {"button", "check", "group", "drop-down", "menu item"};
  *os << s.id << " \"" << s.label << "\" " << kKinds[static_cast<int>(s.kind)];
  if (!s.icon.empty()) *os << " icon \"" << s.icon << "\"";
  if (s.gapBefore) *os << " after a separator";
}

// One place with its full list. The order of the vector counts, because two vectors are equal only
// when they match element by element.
struct PlaceCase {
  const char* name;
  CommandPlace place;
  std::vector<Shown> shown;
};

// The name alone identifies the case; the whole list would bury the message.
inline void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

// Builds the rows of a menu that has neither icons nor separators, so only identifier and label
// need to be given. The File menu has separators and is therefore written out in full.
inline std::vector<Shown> Items(std::initializer_list<std::pair<int, const char*>> items) {
  std::vector<Shown> shown;
  for (const auto& [id, label] : items) shown.push_back({id, label, MenuItem, "", false});
  return shown;
}

// The rows follow the order on screen, not the identifiers: 218, 219 and 244 stand between 204 and
// 205. A separator is recorded on the entry after it, so the one between "On/Off" and "x" is the
// true of 202.
inline const PlaceCase kPlaces[] = {
    {"MainToolbar", CommandPlace::MainToolbar,
     {{201, "On/Off", Check, "stop", false},       {202, "x", Check, "x", true},
      {203, "y", Check, "y", false},               {204, "z", Check, "z", false},
      {218, "Reset", Button, "refresh", false},    {219, "Step", Button, "one", false},
      {244, "Replay", Button, "replay", false},
      {205, "Points", Group, "grid", true},        {206, "Lines", Group, "line", false},
      {207, "Surfaces", Group, "direction", false}, {210, "Display", DropDown, "plane", true},
      {220, "Open File", Button, "open", true},    {221, "Equation", DropDown, "fx", true},
      {231, "New", Button, "new", false},          {239, "Delete", Button, "delete", false},
      {232, "Update", Button, "point", false},     {233, "Save", Button, "save", false},
      {230, "Data", Check, "data", true},          {234, "Help", Button, "question", false}}},
    {"OptionToolbar", CommandPlace::OptionToolbar,
     {{208, "Backface Cull", Check, "face", false}, {209, "Depth Sort", Check, "sorta", false},
      {222, "Projection", Check, "eye", false},     {215, "Gradient", Check, "gradient", true},
      {216, "Markers", Check, "marks", false},      {227, "No Line", Check, "trim", false},
      {211, "Speed", DropDown, "shimmer", false},   {212, "Angle", DropDown, "rotate", false},
      {213, "Pt Size", DropDown, "dots", false},    {214, "Color", DropDown, "color", false},
      {225, "In", Button, "add", true},             {226, "Out", Button, "minus", false},
      {235, "Left", Button, "lefthand", false},     {236, "Right", Button, "righthand", false},
      {237, "Up", Button, "uphand", false},         {238, "Down", Button, "downhand", false},
      {240, "Depth Test", Check, "depth", true},    {241, "Errors", Check, "errors", false},
      {242, "Shading", Check, "shading", false},    {243, "Stages", Check, "stages", false},
      {245, "Overdraw", Check, "overdraw", false},  {246, "Depth Image", Check, "depthimage", false},
      {247, "Culled Faces", Check, "culled", false}}},
    // The recent files (810 to 817) come between "Open..." and "Save Picture..." as they are
    // opened; their run of items has no label of its own.
    {"FileMenu", CommandPlace::FileMenu,
     {{803, "Open...", MenuItem, "", false},
      {804, "Save Picture...", MenuItem, "", true},
      {802, "E&xit", MenuItem, "", true}}},
    {"ModelMenu", CommandPlace::ModelMenu,
     Items({{300, "Cube"}, {301, "Sphere"}, {302, "<Last Equation>"}, {303, "<Last File>"}})},
    {"SpeedMenu", CommandPlace::SpeedMenu,
     Items({{400, "1"}, {401, "2"}, {402, "5"}, {403, "10"}, {404, "20"}, {405, "40"},
            {406, "60"}, {407, "80"}, {408, "100"}, {409, "250"}, {410, "500"}})},
    {"AngleMenu", CommandPlace::AngleMenu,
     Items({{420, "0.01"}, {421, "0.02"}, {422, "0.03"}, {423, "0.04"}, {424, "0.05"},
            {425, "0.10"}, {426, "0.20"}})},
    {"PointSizeMenu", CommandPlace::PointSizeMenu,
     Items({{440, "1"}, {441, "2"}, {442, "3"}, {443, "4"}, {444, "5"}, {445, "10"},
            {446, "25"}, {447, "50"}})},
    {"ColorMenu", CommandPlace::ColorMenu,
     Items({{460, "Background ..."}, {461, "Point ..."}, {462, "Line ..."},
            {463, "Triangle ..."}})},
};

}  // namespace veltra::testing
