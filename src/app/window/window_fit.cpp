#include "app/window/window_fit.h"

#include <algorithm>
#include <cstdint>

namespace veltra {
namespace {

// One axis: the size held to [1, room], the start moved in from the far edge, then from the
// near one. Taken wide, so no stored value, however large, overflows. No room at all means
// no screen is known: the axis stays as stored.
void FitAxis(int& start, int& size, int roomStart, int room) {
  if (room <= 0) return;
  const std::int64_t fitted = std::clamp<std::int64_t>(size, 1, room);
  std::int64_t at = start;
  at = std::min<std::int64_t>(at, std::int64_t{roomStart} + room - fitted);
  at = std::max<std::int64_t>(at, roomStart);
  start = static_cast<int>(at);
  size = static_cast<int>(fitted);
}

}  // namespace

ShellRect FitToScreen(ShellRect wanted, ShellRect available) {
  FitAxis(wanted.x, wanted.width, available.x, available.width);
  FitAxis(wanted.y, wanted.height, available.y, available.height);
  return wanted;
}

ShellRect BoundedToDesktop(ShellRect area, ShellSize desktop) {
  if (desktop.width > 0) area.width = std::min(area.width, desktop.width);
  if (desktop.height > 0) area.height = std::min(area.height, desktop.height);
  return area;
}

}  // namespace veltra
