/*
 * Builds one constant table of commands at compile time and answers lookups in it. Small builder
 * functions start from Row and change a few fields of the copy they are given, so a table entry
 * reads as nested calls: a button or menu item inside, Gap and InMenu around it. FindCommand turns
 * an identifier into its row, and the dispatch then calls the row's run function; the tooltip
 * lookup goes the same way. The last two functions tie the speed, angle and point size menus to
 * the view's current values. Nothing here changes after start, so lookups need no order of calls.
 */
#include "app/commands/command_table.h"

#include "app/commands/command_actions.h"
#include "app/commands/option_cycles.h"

namespace veltra {
namespace {

using Id = CommandId;
using Place = CommandPlace;
using Run = void (*)(CommandCall&);
using Pressed = bool (*)(const ViewState&);
using V = ViewState;

// The base of every builder below. The place is used twice, as the row's own place and as a filler
// for menu, so menu means something only where DropDownButton has set it: look at kind before
// reading it.
constexpr CommandRow Row(CommandKind kind, Place place, Id id, const char* icon, const char* label,
                         const char* tooltip, Run run) {
  // The values go by position and must follow the field order of CommandRow. The two identifiers
  // are id and last, equal here so that the row stands for a single command. No shortcut and no
  // pressed function are set, and menuBar, left out at the end, keeps its default of None.
  return {id, id, kind, place, false, icon, label, tooltip, nullptr, place, run, nullptr};
}
// Plain buttons have no state to show, so pressed stays nullptr and a caller must test it before
// calling it.
constexpr CommandRow PushButton(Place bar, Id id, const char* icon, const char* label,
                                const char* tooltip, Run run) {
  return Row(CommandKind::Button, bar, id, icon, label, tooltip, run);
}
// run and pressed have to agree on how they read the switch. ToggleSwitch flips the lowest bit and
// SwitchPressed tests that bit; FlipLabSwitch turns whatever is not 0 into 0 and LabSwitchOn tests
// for not 0. Mixed up, a laboratory switch holding 2 would count as on when flipped, yet its
// button would show released.
constexpr CommandRow CheckButton(Place bar, Id id, const char* icon, const char* label,
                                 const char* tooltip, Run run, Pressed pressed) {
  CommandRow row = Row(CommandKind::Check, bar, id, icon, label, tooltip, run);
  // Row has no parameter for this and leaves it nullptr, so it is filled in on the copy.
  row.pressed = pressed;
  return row;
}
// The display types use this: ShowDisplayType<2> stores 2 and DisplayTypePressed<2> compares with
// 2, so at most one of the three buttons reports itself pressed. A DisplayType outside 1 to 3
// leaves them all released.
constexpr CommandRow GroupButton(Place bar, Id id, const char* icon, const char* label,
                                 const char* tooltip, Run run, Pressed pressed) {
  CommandRow row = CheckButton(bar, id, icon, label, tooltip, run, pressed);
  // Changed after CheckButton has run, which sets Check; the pressed function it stored is kept.
  row.kind = CommandKind::Group;
  return row;
}
// Two behaviours meet in one row: run belongs to the body of the button, as CycleSpeedOption does
// for Speed, while the entries of the opened menu are rows of their own with their own functions,
// such as SpeedItem.
constexpr CommandRow DropDownButton(Place bar, Id id, const char* icon, const char* label,
                                    const char* tooltip, Place menu, Run run) {
  CommandRow row = Row(CommandKind::DropDown, bar, id, icon, label, tooltip, run);
  // Replaces the filler from Row with the menu to open. The items are found by their place being
  // equal to this value, not through a link from here.
  row.menu = menu;
  return row;
}
// Items get neither icon nor tooltip, so CommandTooltip gives nullptr for them even though their
// row exists.
constexpr CommandRow MenuItem(Place menu, Id id, const char* label, Run run) {
  return Row(CommandKind::MenuItem, menu, id, nullptr, label, nullptr, run);
}
// Items first..last of a menu built from a list, all running the same function.
constexpr CommandRow MenuItems(Place menu, Id first, Id last, Run run) {
  // The label is nullptr because one row cannot hold the texts of several items; whoever shows
  // them must supply the text.
  CommandRow row = MenuItem(menu, first, nullptr, run);
  // Widens the row to the whole range, both ends included. The function that runs receives the
  // identifier sent, not first, and works out its entry from the difference: OpenRecentFile reads
  // entry 2 for the third identifier of the range. No other command may have an identifier inside
  // it, or the earlier row of the table would take both.
  row.last = last;
  return row;
}
// The row with a separator before it on its toolbar or menu.
constexpr CommandRow Gap(CommandRow row) {
  // The row is passed by value, so only this copy changes. Gap and InMenu touch different fields
  // and can be nested either way round with the same result.
  row.gapBefore = true;
  return row;
}
// The row also in a menu of the menu bar, with its key sequence (nullptr: none).
constexpr CommandRow InMenu(MenuBarMenu menu, const char* keys, CommandRow row) {
  // Adds a second home without touching place: the row stays on its toolbar too. The SelectFile
  // button goes without this call, while the OpenFile item, which runs the same OpenModelFile,
  // carries the key.
  row.menuBar = menu;
  // Each sequence occurs once in the table. Nothing here checks that, so compare a new one with
  // the rows already there.
  row.shortcut = keys;
  return row;
}

// Short names that keep the table rows readable; they add no values of their own.
constexpr MenuBarMenu kFile = MenuBarMenu::File;
constexpr MenuBarMenu kModel = MenuBarMenu::Model;
constexpr MenuBarMenu kEquation = MenuBarMenu::Equation;
constexpr MenuBarMenu kView = MenuBarMenu::View;
constexpr MenuBarMenu kOptions = MenuBarMenu::Options;
constexpr MenuBarMenu kLab = MenuBarMenu::Laboratory;
constexpr MenuBarMenu kHelp = MenuBarMenu::Help;

constexpr Place kMain = Place::MainToolbar;
constexpr Place kOption = Place::OptionToolbar;

// The main toolbar's rows up to "Save", then the option toolbar's first three, then "Data" and
// "Help": the settings set the button states in this order.
constexpr CommandRow kCommands[] = {
    InMenu(kView, "Space", CheckButton(kMain, Id::OnOff, "stop", "On/Off", "Automatic Rotation",
                ToggleSwitch<&V::PowerOn>, SwitchPressed<&V::PowerOn>)),
    InMenu(kView, "X", Gap(CheckButton(kMain, Id::SpinX, "x", "x", "Spin Around X Axis", ToggleSwitch<&V::RotateX>,
                    SwitchPressed<&V::RotateX>))),
    InMenu(kView, "Y", CheckButton(kMain, Id::SpinY, "y", "y", "Spin Around Y Axis", ToggleSwitch<&V::RotateY>,
                SwitchPressed<&V::RotateY>)),
    InMenu(kView, "Z", CheckButton(kMain, Id::SpinZ, "z", "z", "Spin Around Z Axis", ToggleSwitch<&V::RotateZ>,
                SwitchPressed<&V::RotateZ>)),
    InMenu(kView, "R", PushButton(kMain, Id::Reset, "refresh", "Reset", "Reset Model to Initial Position",
               ResetPosition)),
    InMenu(kView, "S", PushButton(kMain, Id::Step, "one", "Step", "Step Through a Single Rotation Cycle", StepOnce)),
    InMenu(kLab, "F5", PushButton(kMain, Id::Replay, "replay", "Replay",
                                "Draw the Frame Again One Primitive at a Time", StartReplay)),
    InMenu(kView, "1", Gap(GroupButton(kMain, Id::Points, "grid", "Points", "Display Points Only",
                    ShowDisplayType<1>, DisplayTypePressed<1>))),
    InMenu(kView, "2", GroupButton(kMain, Id::Lines, "line", "Lines", "Display Lines Only", ShowDisplayType<2>,
                DisplayTypePressed<2>)),
    InMenu(kView, "3", GroupButton(kMain, Id::Surfaces, "direction", "Surfaces", "Display Surfaces Only",
                ShowDisplayType<3>, DisplayTypePressed<3>)),
    InMenu(kModel, "M", Gap(DropDownButton(kMain, Id::Display, "plane", "Display", "Select Model To Display",
                       Place::ModelMenu, NextModel))),
    Gap(PushButton(kMain, Id::SelectFile, "open", "Open File", "Select File To Display",
                   OpenModelFile)),
    InMenu(kEquation, "E", Gap(DropDownButton(kMain, Id::Equation, "fx", "Equation", "Select Equation To Display",
                       Place::EquationMenu, NextEquation))),
    InMenu(kEquation, "Ctrl+N", PushButton(kMain, Id::NewEquation, "new", "New", "New Equation", AddEquation)),
    InMenu(kEquation, "Ctrl+Del", PushButton(kMain, Id::DeleteEquation, "delete", "Delete", "Delete Current Equation",
               RemoveEquation)),
    InMenu(kEquation, "Ctrl+Return", PushButton(kMain, Id::UpdateEquation, "point", "Update", "Update Equation With Edits",
               UpdateEquation)),
    InMenu(kEquation, "Ctrl+S", PushButton(kMain, Id::SaveEquations, "save", "Save", "Save All Equation Changes",
               SaveEquationFile)),

    InMenu(kOptions, "B", CheckButton(kOption, Id::BackfaceCull, "face", "Backface Cull", "Implement Backface Culling",
                ToggleAndDraw<&V::BackFace>, SwitchPressed<&V::BackFace>)),
    InMenu(kOptions, "O", CheckButton(kOption, Id::DepthSort, "sorta", "Depth Sort", "Implement Depth Sorting",
                ToggleAndDraw<&V::DepthSort>, SwitchPressed<&V::DepthSort>)),
    InMenu(kOptions, "P", CheckButton(kOption, Id::Projection, "eye", "Projection", "Implement POV Projection",
                ToggleAndDraw<&V::Projection>, SwitchPressed<&V::Projection>)),

    InMenu(kView, "D", Gap(CheckButton(kMain, Id::Data, "data", "Data", "Display Model Data", ToggleDataPanel,
                    SwitchPressed<&V::DataDisplay>))),
    InMenu(kHelp, "F1", PushButton(kMain, Id::Help, "question", "Help", "Display Operating Instructions", ShowHelp)),

    InMenu(kOptions, "G", Gap(CheckButton(kOption, Id::Gradient, "gradient", "Gradient", "Use Gradient Colors",
                    ToggleAndRedraw<&V::Gradient>, SwitchPressed<&V::Gradient>))),
    InMenu(kOptions, "K", CheckButton(kOption, Id::Markers, "marks", "Markers", "Display Markers (Point Mode Only)",
                ToggleAndRedraw<&V::Markers>, SwitchPressed<&V::Markers>)),
    InMenu(kOptions, "L", CheckButton(kOption, Id::NoLine, "trim", "No Line", "Hide Lines When Dislaying Surfaces",
                ToggleNoLine, NoLinePressed)),
    InMenu(kOptions, "T", DropDownButton(kOption, Id::Speed, "shimmer", "Speed", "Cycle Through/Select Timer Period",
                   Place::SpeedMenu, CycleSpeedOption)),
    InMenu(kOptions, "A", DropDownButton(kOption, Id::Angle, "rotate", "Angle", "Cycle Through/Select Rotation Angle",
                   Place::AngleMenu, CycleAngleOption)),
    InMenu(kOptions, "W", DropDownButton(kOption, Id::PointSize, "dots", "Pt Size", "Cycle Through/Select Point Size",
                   Place::PointSizeMenu, CyclePointSizeOption)),
    InMenu(kOptions, "C", DropDownButton(kOption, Id::Color, "color", "Color", "Cycle Through/Select Colors",
                   Place::ColorMenu, CycleColorOption)),
    InMenu(kView, "Ctrl++", Gap(PushButton(kOption, Id::ZoomIn, "add", "In", "Zoom In (temporary)", ZoomIn))),
    InMenu(kView, "Ctrl+-", PushButton(kOption, Id::ZoomOut, "minus", "Out", "Zoom Out (temporary)", ZoomOut)),
    InMenu(kView, "Left", PushButton(kOption, Id::MoveLeft, "lefthand", "Left", "Move the Model Left (temporary)",
               Pan<&MoveLeft>)),
    InMenu(kView, "Right", PushButton(kOption, Id::MoveRight, "righthand", "Right", "Move the Model Right (temporary)",
               Pan<&MoveRight>)),
    InMenu(kView, "Up", PushButton(kOption, Id::MoveUp, "uphand", "Up", "Move the Model Up (temporary)",
               Pan<&MoveUp>)),
    InMenu(kView, "Down", PushButton(kOption, Id::MoveDown, "downhand", "Down", "Move the Model Down (temporary)",
               Pan<&MoveDown>)),
    InMenu(kLab, "Ctrl+1", Gap(CheckButton(kOption, Id::DepthTest, "depth", "Depth Test",
                                     "Draw With a Depth Buffer Instead of Painter's Order",
                                     ToggleLabSwitch<&V::DepthTest>, LabSwitchOn<&V::DepthTest>))),
    InMenu(kLab, "Ctrl+2", CheckButton(kOption, Id::PainterErrors, "errors", "Errors",
                                 "Show Where Painter's Order Goes Wrong, in Magenta",
                                 ToggleLabSwitch<&V::PainterErrors>,
                                 LabSwitchOn<&V::PainterErrors>)),
    InMenu(kLab, "Ctrl+3", CheckButton(kOption, Id::Shading, "shading", "Shading",
                                 "Shade Surfaces by Their Angle to the Viewer",
                                 ToggleLabSwitch<&V::Shading>, LabSwitchOn<&V::Shading>)),
    InMenu(kLab, "Ctrl+4", CheckButton(kOption, Id::StageReadout, "stages", "Stages",
                                 "Show Frames per Second and the Time of Every Stage",
                                 ToggleLabSwitch<&V::StageReadout>,
                                 LabSwitchOn<&V::StageReadout>)),
    InMenu(kLab, "Ctrl+5", CheckButton(kOption, Id::Overdraw, "overdraw", "Overdraw",
                                 "Show How Many Times Each Pixel Is Painted",
                                 ToggleLabSwitch<&V::Overdraw>, LabSwitchOn<&V::Overdraw>)),
    InMenu(kLab, "Ctrl+6", CheckButton(kOption, Id::DepthImage, "depthimage", "Depth Image",
                                 "Show the Depth Buffer in Grey (with Depth Test)",
                                 ToggleLabSwitch<&V::DepthImage>, LabSwitchOn<&V::DepthImage>)),
    InMenu(kLab, "Ctrl+7", CheckButton(kOption, Id::ShowCulled, "culled", "Culled Faces",
                                 "Show the Faces Culling Removed, in Dark Grey",
                                 ToggleLabSwitch<&V::ShowCulled>, LabSwitchOn<&V::ShowCulled>)),

    // The File menu: opening, the model files opened last, the picture, and the end.
    InMenu(kFile, "Ctrl+O", MenuItem(Place::FileMenu, Id::OpenFile, "Open...", OpenModelFile)),
    Gap(MenuItems(Place::FileMenu, Id::RecentFileFirst, Id::RecentFileLast, OpenRecentFile)),
    InMenu(kFile, "Ctrl+Shift+S", Gap(MenuItem(Place::FileMenu, Id::SavePicture, "Save Picture...", SaveGraphicPicture))),
    InMenu(kFile, "Ctrl+Q", Gap(MenuItem(Place::FileMenu, Id::Exit, "E&xit", ExitProgram))),

    MenuItem(Place::ModelMenu, Id::Cube, "Cube", ShowCube),
    MenuItem(Place::ModelMenu, Id::Sphere, "Sphere", ShowSphere),
    MenuItem(Place::ModelMenu, Id::LastEquation, "<Last Equation>", ShowLastEquation),
    MenuItem(Place::ModelMenu, Id::LastFile, "<Last File>", ShowLastFile),

    MenuItem(Place::SpeedMenu, Id::Speed1, "1", SpeedItem),
    MenuItem(Place::SpeedMenu, Id::Speed2, "2", SpeedItem),
    MenuItem(Place::SpeedMenu, Id::Speed5, "5", SpeedItem),
    MenuItem(Place::SpeedMenu, Id::Speed10, "10", SpeedItem),
    MenuItem(Place::SpeedMenu, Id::Speed20, "20", SpeedItem),
    MenuItem(Place::SpeedMenu, Id::Speed40, "40", SpeedItem),
    MenuItem(Place::SpeedMenu, Id::Speed60, "60", SpeedItem),
    MenuItem(Place::SpeedMenu, Id::Speed80, "80", SpeedItem),
    MenuItem(Place::SpeedMenu, Id::Speed100, "100", SpeedItem),
    MenuItem(Place::SpeedMenu, Id::Speed250, "250", SpeedItem),
    MenuItem(Place::SpeedMenu, Id::Speed500, "500", SpeedItem),

    MenuItem(Place::AngleMenu, Id::Angle001, "0.01", AngleItem),
    MenuItem(Place::AngleMenu, Id::Angle002, "0.02", AngleItem),
    MenuItem(Place::AngleMenu, Id::Angle003, "0.03", AngleItem),
    MenuItem(Place::AngleMenu, Id::Angle004, "0.04", AngleItem),
    MenuItem(Place::AngleMenu, Id::Angle005, "0.05", AngleItem),
    MenuItem(Place::AngleMenu, Id::Angle010, "0.10", AngleItem),
    MenuItem(Place::AngleMenu, Id::Angle020, "0.20", AngleItem),

    MenuItem(Place::PointSizeMenu, Id::PointSize1, "1", PointSizeItem),
    MenuItem(Place::PointSizeMenu, Id::PointSize2, "2", PointSizeItem),
    MenuItem(Place::PointSizeMenu, Id::PointSize3, "3", PointSizeItem),
    MenuItem(Place::PointSizeMenu, Id::PointSize4, "4", PointSizeItem),
    MenuItem(Place::PointSizeMenu, Id::PointSize5, "5", PointSizeItem),
    MenuItem(Place::PointSizeMenu, Id::PointSize10, "10", PointSizeItem),
    MenuItem(Place::PointSizeMenu, Id::PointSize25, "25", PointSizeItem),
    MenuItem(Place::PointSizeMenu, Id::PointSize50, "50", PointSizeItem),

    MenuItem(Place::ColorMenu, Id::BackgroundColor, "Background ...", ChooseBackground),
    MenuItem(Place::ColorMenu, Id::PointColor, "Point ...", ChoosePointColor),
    MenuItem(Place::ColorMenu, Id::LineColor, "Line ...", ChooseLineColor),
    MenuItem(Place::ColorMenu, Id::TriangleColor, "Triangle ...", ChooseTriangleColor),

    MenuItems(Place::EquationMenu, Id::EquationItemFirst, Id::EquationItemLast,
              ShowEquationItem),
};

}  // namespace

// The span refers to the constant array itself, which lives as long as the program, so callers may
// keep it and pointers to its rows.
std::span<const CommandRow> CommandTable() { return kCommands; }

// Takes a plain int, so numbers that are no command are allowed and give nullptr; RunCommand
// relies on that to ignore them.
const CommandRow* FindCommand(int id) {
  for (const CommandRow& row : kCommands) {
    // For a single command id and last are equal and this is a test for equality; for a run it
    // accepts what lies between. The first row that fits wins, so ranges must not overlap.
    if (Number(row.id) <= id && id <= Number(row.last)) return &row;
  }
  return nullptr;
}

// A nullptr has two causes that the caller cannot tell apart: no such command, or a command
// without a tooltip.
const char* CommandTooltip(int id) {
  const CommandRow* row = FindCommand(id);
  return row ? row->tooltip : nullptr;
}

namespace {

// Finds the position of the current value in the list and returns the item at the same position of
// the menu. Value is deduced from both the list and the current value, so the two must have
// exactly the same type or the call does not compile.
template <class Value>
std::optional<CommandId> ItemHolding(std::span<const Value> values, Value current, CommandId first) {
  // Position i stands for the item i places after first, so the values must be in the same order
  // as the menu's identifiers. If the current speed is the third value, i is 2 and the result is
  // the item two after Speed1. The comparison is exact, with no tolerance, and the first of equal
  // values wins.
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i] == current) return ItemOf(first, static_cast<int>(i));
  // Reached for an empty list too. A value set by other means than the menu may match nothing, and
  // then no item is to be marked.
  return std::nullopt;
}

}  // namespace

// Tells a menu that can carry a mark from one that cannot, which CurrentMenuItem alone does not:
// it returns nothing in both cases when the value is not in the list. The menus named here must be
// the ones with a case there.
bool MenuMarksCurrentValue(CommandPlace menu) {
  return menu == Place::SpeedMenu || menu == Place::AngleMenu || menu == Place::PointSizeMenu;
}

// Reads the view afresh at each call and stores nothing, so a caller has to ask again after a
// command has changed the value.
std::optional<CommandId> CurrentMenuItem(CommandPlace menu, const ViewState& view) {
  switch (menu) {
    // Each case pairs a list with its field and with the first identifier of its menu. These three
    // belong together: a wrong first identifier would still compile and mark an item of another
    // menu.
    case Place::SpeedMenu: return ItemHolding(SpeedValues(), view.Speed, Id::Speed1);
    case Place::AngleMenu: return ItemHolding(AngleValues(), view.Angle, Id::Angle001);
    case Place::PointSizeMenu: return ItemHolding(PointSizeValues(), view.PointSize, Id::PointSize1);
    // The file, model, color and equation menus end here, as do the two toolbars, which share the
    // enumeration with the menus.
    default: return std::nullopt;
  }
}

}  // namespace veltra
