/*
 * Holds the fixed contents of two toolbars and of five popup menus as constant tables, and hands
 * them out as read-only spans. Buttons and menus are tied together only by number: a menu row
 * names the id of the drop-down button it belongs to. The tables have static storage, so a
 * returned span stays valid for the whole run and nothing needs to be set up first.
 */
#include "qt/window_controls.h"

namespace veltra {

namespace {

using enum ButtonKind;

// Ids don't follow position: 218 stands between 204 and 205. Separators carry null icon and label
// pointers, so check the kind before reading either string.
constexpr ButtonSpec kMainButtons[] = {
    {201, Check, "stop", "On/Off"},
    {0, Separator, nullptr, nullptr},
    {202, Check, "x", "x"},
    {203, Check, "y", "y"},
    {204, Check, "z", "z"},
    {218, Push, "refresh", "Reset"},
    {219, Push, "one", "Step"},
    {0, Separator, nullptr, nullptr},
    {205, Group, "grid", "Points"},
    {206, Group, "line", "Lines"},
    {207, Group, "direction", "Surfaces"},
    {0, Separator, nullptr, nullptr},
    {210, DropDown, "plane", "Display"},
    {0, Separator, nullptr, nullptr},
    {220, Push, "open", "Open File"},
    {0, Separator, nullptr, nullptr},
    {221, DropDown, "fx", "Equation"},
    {231, Push, "new", "New"},
    {239, Push, "delete", "Delete"},
    {232, Push, "point", "Update"},
    {233, Push, "save", "Save"},
    {0, Separator, nullptr, nullptr},
    {230, Check, "data", "Data"},
    {234, Push, "question", "Help"},
};

// Apart from the separators' 0, no id here also occurs in kMainButtons, so an id alone tells which
// button was used.
constexpr ButtonSpec kOptionButtons[] = {
    {208, Check, "face", "Backface Cull"},
    {209, Check, "sorta", "Depth Sort"},
    {222, Check, "eye", "Projection"},
    {0, Separator, nullptr, nullptr},
    {215, Check, "gradient", "Gradient"},
    {216, Check, "marks", "Markers"},
    {227, Check, "trim", "No Line"},
    {211, DropDown, "shimmer", "Speed"},
    {212, DropDown, "rotate", "Angle"},
    {213, DropDown, "dots", "Pt Size"},
    {214, DropDown, "color", "Color"},
    {0, Separator, nullptr, nullptr},
    {225, Push, "add", "In"},
    {226, Push, "minus", "Out"},
    {235, Push, "lefthand", "Left"},
    {236, Push, "righthand", "Right"},
    {237, Push, "uphand", "Up"},
    {238, Push, "downhand", "Down"},
};

constexpr MenuItemSpec kModelItems[] = {
    {"Cube", 300}, {"Sphere", 301}, {"<Last Equation>", 302}, {"<Last File>", 303}};
// The id gives the position, not the speed: "20" is the fifth item and has id 404, so a new entry
// in the middle needs an id that fits whatever maps ids back to values.
constexpr MenuItemSpec kSpeedItems[] = {{"1", 400},  {"2", 401},   {"5", 402},   {"10", 403},
                                        {"20", 404}, {"40", 405},  {"60", 406},  {"80", 407},
                                        {"100", 408}, {"250", 409}, {"500", 410}};
constexpr MenuItemSpec kAngleItems[] = {{"0.01", 420}, {"0.02", 421}, {"0.03", 422},
                                        {"0.04", 423}, {"0.05", 424}, {"0.10", 425},
                                        {"0.20", 426}};
constexpr MenuItemSpec kPointSizeItems[] = {{"1", 440},  {"2", 441},  {"3", 442},
                                            {"4", 443},  {"5", 444},  {"10", 445},
                                            {"25", 446}, {"50", 447}};
constexpr MenuItemSpec kColorItems[] = {{"Background ...", 460},
                                        {"Point ...", 461},
                                        {"Line ...", 462},
                                        {"Triangle ...", 463}};

// Each span takes its length from its array, so a menu can grow without a count to update here.
// Button 221 is a DropDown too but has no row, so a lookup by button id must allow for finding
// nothing.
constexpr OptionMenuSpec kMenus[] = {
    {210, kModelItems}, {211, kSpeedItems}, {212, kAngleItems},
    {213, kPointSizeItems}, {214, kColorItems},
};

}  // namespace

std::span<const ButtonSpec> MainToolbarButtons() { return kMainButtons; }
std::span<const ButtonSpec> OptionToolbarButtons() { return kOptionButtons; }
std::span<const OptionMenuSpec> OptionMenus() { return kMenus; }

}  // namespace veltra
