#pragma once
// A stored place and size made to fit the screen before they are applied, as desktop programs
// restore their windows: a settings file from a larger screen, or one edited by hand, neither
// opens the window off every screen nor makes it (and the picture in it) larger than the screen.
#include "app/core/shell.h"

namespace veltra {

// No wider or higher than `available` (and at least 1 x 1), and moved in where it would reach
// past an edge of it, the right and bottom edges first, so a window as large as the area sits
// at its top-left corner. A window that fits already keeps its place and size; an area of no
// width or height (no screen known) leaves that axis as it is.
ShellRect FitToScreen(ShellRect wanted, ShellRect available);

// The graphic area no larger than the desktop: its picture is a buffer of 4 bytes a pixel, and
// a window stretched beyond every screen shows no more of it.
ShellRect BoundedToDesktop(ShellRect area, ShellSize desktop);

}  // namespace veltra
