#!/usr/bin/env bash
# Starts the real program under a virtual X server without a window manager, from a copy in a
# fresh folder (so no developer's veltra.ini is touched), finds its window by its title, checks
# that the graphic area shows the cube's dark red faces with yellow edges on black, closes the
# window through File > Exit and checks that veltra.ini was written beside the program with
# all 43 keys. With VELTRA_SCREENSHOT set, the window's picture is also saved there.
set -euo pipefail

program=${1:?usage: smoke_test.sh <veltra executable>}
# shellcheck source=../support/real_window.sh
source "$(dirname "$0")/../support/real_window.sh"
need_tools "smoke test" Xvfb xdotool import convert

cp "$program" "$work/veltra"

start_server || fail "no X server started in 20 attempts"

(cd "$work" && exec ./veltra) >"$work/veltra.log" 2>&1 &
app_pid=$!

find_window "$app_pid" || fail "no window titled 'Veltra - 3D Graphics Laboratory v1.0' (or the program ended first)"

# Colours right of the left panel (x from 195): the graphic area and the toolbars above it,
# whose icons use none of these exact colours.
count() { awk -v colour="$1" '$0 ~ colour" " { sub(":", "", $1); print $1; found = 1 } END { if (!found) print 0 }' "$work/colours"; }
seen=""
for _ in $(seq 20); do
  sleep 0.5
  import -window "$window" "$work/window.png" 2>/dev/null || continue
  convert "$work/window.png" -crop +195+0 +repage -format %c histogram:info:- >"$work/colours" 2>/dev/null || continue
  red=$(count '#800000'); yellow=$(count '#FFFF00'); black=$(count '#000000')
  seen="dark red $red, yellow $yellow, black $black"
  if [ "$red" -ge 5000 ] && [ "$yellow" -ge 200 ] && [ "$black" -ge 20000 ]; then break; fi
  seen="$seen (not yet the cube)"
done
case "$seen" in
  ""|*"not yet"*) fail "graphic area does not show the cube: ${seen:-no screenshot}" ;;
esac
echo "graphic area: $seen"
if [ -n "${VELTRA_SCREENSHOT:-}" ]; then cp "$work/window.png" "$VELTRA_SCREENSHOT"; fi

exit_by_file_menu "$window" "$app_pid" || fail "the window did not close by File > Exit"
wait "$app_pid" || fail "the program ended with status $?"
app_pid=""

ini="$work/veltra.ini"
[ -f "$ini" ] || fail "no veltra.ini beside the program"
keys=$(grep -c '=' "$ini" || true)
[ "$keys" -eq 43 ] || fail "veltra.ini holds $keys keys, not 43"
grep -q '^\[All\]' "$ini" && grep -q '^\[Colors\]' "$ini" || fail "veltra.ini lacks a section"
grep -q '^CustomColor15=' "$ini" || fail "veltra.ini lacks CustomColor15"
echo "veltra.ini: $keys keys"
