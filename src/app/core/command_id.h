#pragma once
// The command identifiers: the number every toolbar button, menu item and menu bar item sends.
// The numbers are fixed (the window system and the tests know them); what each one is and does
// is its row of the command table (app/command_table.h).
#include <cstdint>

namespace veltra {

enum class CommandId : std::int32_t {
  OnOff = 201,
  SpinX = 202,
  SpinY = 203,
  SpinZ = 204,
  Points = 205,
  Lines = 206,
  Surfaces = 207,
  BackfaceCull = 208,
  DepthSort = 209,
  Display = 210,
  Speed = 211,
  Angle = 212,
  PointSize = 213,
  Color = 214,
  Gradient = 215,
  Markers = 216,
  Reset = 218,
  Step = 219,
  SelectFile = 220,
  Equation = 221,
  Projection = 222,
  ZoomIn = 225,
  ZoomOut = 226,
  NoLine = 227,
  Data = 230,
  NewEquation = 231,
  UpdateEquation = 232,
  SaveEquations = 233,
  Help = 234,
  MoveLeft = 235,
  MoveRight = 236,
  MoveUp = 237,
  MoveDown = 238,
  DeleteEquation = 239,
  // The laboratory's switches and the replay.
  DepthTest = 240,
  PainterErrors = 241,
  Shading = 242,
  StageReadout = 243,
  Replay = 244,
  Overdraw = 245,
  DepthImage = 246,
  ShowCulled = 247,

  Cube = 300,
  Sphere = 301,
  LastEquation = 302,
  LastFile = 303,

  Speed1 = 400,
  Speed2 = 401,
  Speed5 = 402,
  Speed10 = 403,
  Speed20 = 404,
  Speed40 = 405,
  Speed60 = 406,
  Speed80 = 407,
  Speed100 = 408,
  Speed250 = 409,
  Speed500 = 410,

  Angle001 = 420,
  Angle002 = 421,
  Angle003 = 422,
  Angle004 = 423,
  Angle005 = 424,
  Angle010 = 425,
  Angle020 = 426,

  PointSize1 = 440,
  PointSize2 = 441,
  PointSize3 = 442,
  PointSize4 = 443,
  PointSize5 = 444,
  PointSize10 = 445,
  PointSize25 = 446,
  PointSize50 = 447,

  BackgroundColor = 460,
  PointColor = 461,
  LineColor = 462,
  TriangleColor = 463,

  // The equation menu: entry i of the list is item EquationItemFirst + i, up to the last.
  EquationItemFirst = 600,
  EquationItemLast = 700,

  Exit = 802,
  OpenFile = 803,
  SavePicture = 804,
  // The File menu's recent files: the newest is item RecentFileFirst.
  RecentFileFirst = 810,
  RecentFileLast = 817,
};

// The number a command sends.
constexpr int Number(CommandId id) { return static_cast<int>(id); }

// How far id lies after first: the index of a menu item among the items of its list.
constexpr int Offset(CommandId id, CommandId first) { return Number(id) - Number(first); }

// Item i of a run of items that starts at first (i may run past the last named one).
constexpr CommandId ItemOf(CommandId first, int i) {
  return static_cast<CommandId>(Number(first) + i);
}

}  // namespace veltra
