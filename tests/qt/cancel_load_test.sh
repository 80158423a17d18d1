#!/usr/bin/env bash
# A long model-file load in the real program under a virtual X server, stopped two ways:
#   1. with the cube shown, Ctrl+O, the name of a large binary STL typed into the dialog, then
#      Escape while the bar shows, without a click into the window first (the focus comes back
#      to it from the dialog): the cube stays on the screen and veltra.ini stays as it was;
#   2. `veltra big.stl` closed (as a window manager's close button does) while the start-up
#      loads it: the program ends at once and veltra.ini still names the cube.
# The file is 10,000,000 facets of zeros, read on one processor, so that its load lasts well
# past the half second after which the bar shows; it is made once, in a fraction of a second.
set -euo pipefail

program=${1:?usage: cancel_load_test.sh <veltra executable> <close_request executable>}
close_request=${2:?usage: cancel_load_test.sh <veltra executable> <close_request executable>}
# shellcheck source=../support/real_window.sh
source "$(dirname "$0")/../support/real_window.sh"
need_tools "cancel test" Xvfb xdotool import convert taskset

# The model takes 1.5 GB beside the file's 500 MB; a machine without them would refuse the file
# as too large instead of loading it, and test nothing.
available_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
if [ "${available_kb:-0}" -lt $((4 * 1024 * 1024)) ]; then
  echo "SKIP: less than 4 GB of memory available"
  exit 77
fi

cp "$program" "$work/veltra"
start_server || fail "no X server started in 20 attempts"

facets=10000000
count=$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((facets & 255)) $(((facets >> 8) & 255)) \
  $(((facets >> 16) & 255)) $(((facets >> 24) & 255)))
{ head -c 80 /dev/zero; printf "$count"; head -c $((50 * facets)) /dev/zero; } >"$work/big.stl"

# The first processor this test may use.
cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')

start_program() {
  (cd "$work" && exec taskset -c "$cpu" ./veltra "$@") >"$work/veltra.log" 2>&1 &
  app_pid=$!
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Veltra - 3D Graphics Laboratory v1\.0$' \
      2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its window appeared"
    sleep 0.02
  done
  fail "no window titled 'Veltra - 3D Graphics Laboratory v1.0'"
}

# Dark red pixels right of the left panel: the cube's faces (5,000 and more at this size).
red_pixels() {
  import -window "$window" "$work/window.png" 2>/dev/null || { echo 0; return; }
  convert "$work/window.png" -crop +195+0 +repage -format %c histogram:info:- 2>/dev/null |
    awk '$0 ~ "#800000 " { sub(":", "", $1); n = $1 } END { print n + 0 }'
}

expect_cube() {
  local red=0
  for _ in $(seq 20); do
    red=$(red_pixels)
    [ "$red" -ge 5000 ] && return 0
    sleep 0.25
  done
  fail "$1: the cube is not shown ($red dark red pixels)"
}

exit_by_menu() {
  exit_by_file_menu "$window" "$app_pid" || fail "$1: the window did not close by File > Exit"
  wait "$app_pid" || fail "$1: the program ended with status $?"
  app_pid=""
}

# The settings every later run must leave as they are: the cube, not turning.
printf '[All]\r\nPowerOn=0\r\n' >"$work/veltra.ini"
start_program
expect_cube "first start"
exit_by_menu "first start"
cp "$work/veltra.ini" "$work/before.ini"

# 1. Through the dialog, then Escape.
start_program
expect_cube "before opening"
xdotool windowfocus "$window"
sleep 0.3
xdotool key --clearmodifiers ctrl+o
dialog=""
for _ in $(seq 100); do
  dialog=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Open$' 2>/dev/null | head -n 1 || true)
  [ -n "$dialog" ] && break
  sleep 0.05
done
[ -n "$dialog" ] || fail "Ctrl+O opened no dialog"
xdotool windowfocus "$dialog" 2>/dev/null || true
sleep 0.3
xdotool type --delay 2 "$work/big.stl"
xdotool key Return
# There is no window manager here to give the focus back once the dialog has gone: the program
# does, or the Escape below would reach no window of it.
focused=""
for _ in $(seq 40); do
  focused=$(xdotool getwindowfocus 2>/dev/null || true)
  [ "$focused" = "$window" ] && break
  sleep 0.05
done
[ "$focused" = "$window" ] || fail "after the dialog the focus is on window $focused, not on the main window $window"
# Escape pressed while the window waits out the bar's half second is taken once the bar shows.
for _ in $(seq 15); do
  xdotool key --clearmodifiers Escape 2>/dev/null || true
  sleep 0.1
done
expect_cube "after Escape"
exit_by_menu "after Escape"
cmp -s "$work/before.ini" "$work/veltra.ini" || fail "Escape: veltra.ini changed: $(diff "$work/before.ini" "$work/veltra.ini" | tr '\r\n' '  ')"
echo "Escape during the load: the cube stayed, veltra.ini unchanged"

# 2. Closed during the start-up load.
start_program big.stl
closed=$(date +%s%N)
"$close_request" "$window" || fail "the close request could not be sent"
wait "$app_pid" || fail "closed during the load: the program ended with status $?"
ended=$(date +%s%N)
app_pid=""
ms=$(((ended - closed) / 1000000))
# It ends within half a second on a quiet machine (190 ms measured); the bound leaves room for a
# machine busy with other work, and is still far below the whole load the old program waited for.
bound=${VELTRA_CLOSE_BOUND_MS:-1000}
[ "$ms" -le "$bound" ] || fail "closed during the load: the program took $ms ms to end"
cmp -s "$work/before.ini" "$work/veltra.ini" || fail "closed during the load: veltra.ini changed: $(diff "$work/before.ini" "$work/veltra.ini" | tr '\r\n' '  ')"
echo "closed during the start-up load: ended after $ms ms, veltra.ini unchanged"
