#!/usr/bin/env bash
# A long run of the real program: under a virtual X server (a display of :2500-:2599) with a
# 1,000,000-facet binary STL as its model and automatic rotation on, xdotool gives it a random
# command every 100 ms: a button of either toolbar (display modes, switches, zoom and pan,
# Display, Equation, New, Delete, Update, Save, Help and the drop-downs), Open with a file
# typed into the dialog, Escape (which cancels a load or a surface under way and closes a
# dialog, menu or message box), or a new window size. Every button is pressed once before the
# first minute. Every minute it reports the peak resident memory of that minute and the memory
# once the program is brought to one state (the torus opened anew in surfaces mode at the first
# size, see settled_rss); at the end, that the program still answers (a new size reaches its
# widgets), that File > Exit ends it, and that its files are whole (veltra.ini with every key,
# equations.txt of five-line records, the model file as written). Fails when one of these does
# not hold, or when a run of more than two minutes ends with the settled memory more than 5 %
# above that after its first minute.
#   scripts/soak.sh MINUTES
# Environment: VELTRA_BUILD_DIR (build/), VELTRA_SOAK_SEED (the random sequence), VELTRA_SOAK_CORES.
set -euo pipefail
minutes=${1:?usage: soak.sh MINUTES}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRA_BUILD_DIR:-$root/build}
program=$build/src/qt/veltra
writer=$build/bench/write_torus_stl
for f in "$program" "$writer"; do [ -x "$f" ] || { echo "build first (./test): $f"; exit 1; }; done
# shellcheck source=../tests/support/real_window.sh
source "$root/tests/support/real_window.sh"
need_tools "soak.sh" Xvfb xdotool xwininfo
RANDOM=${VELTRA_SOAK_SEED:-2500}
cores=${VELTRA_SOAK_CORES:-}

# The server of the run, on a free display of :2500-:2599.
for number in $(seq 2500 2599); do
  [ -e "/tmp/.X$number-lock" ] && continue
  Xvfb ":$number" -screen 0 1600x1200x24 -nolisten tcp -noreset 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 50); do
    DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1 && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$xvfb_pid" 2>/dev/null && DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1; then
    export DISPLAY=":$number"
    break
  fi
  xvfb_pid=""
done
[ -n "$xvfb_pid" ] || fail "no free X display in :2500-:2599"

cp "$program" "$work/veltra"
"$writer" "$work/torus.stlb"
model_sum=$(md5sum < "$work/torus.stlb")
printf '[All]\r\nModelType=4\r\nCurrentFileName=%s\r\nPowerOn=1\r\nSpeed=40\r\n' "$work/torus.stlb" > "$work/veltra.ini"
# Three equations of a few thousand points each, so that surfaces come and go quickly.
for e in "sin(x/8)*cos(y/8)*20" "x*y/30" "sqr(x*x+y*y)"; do
  printf '%-200s\r\n%-200s\r\n 40 -40  1\r\n 40 -40  1\r\n----\r\n' "$e" "soak" >> "$work/equations.txt"
done

# Every widget is a window of its own (Qt's native windows), so the toolbars' buttons can be
# found and clicked by their place.
(cd "$work" && QT_USE_NATIVE_WINDOWS=1 exec ${cores:+taskset -c "$cores"} ./veltra >"$work/veltra.log" 2>&1) &
app_pid=$!
find_window "$app_pid" || fail "no window appeared"
sleep 3

# The buttons of the two toolbars as "x y" in screen pixels, left to right, the upper toolbar's
# first: the children, wider than a separator, of the two 47-pixel high rows below the menu bar.
buttons=()
read_buttons() {
  mapfile -t buttons < <(xwininfo -tree -id "$window" 2>/dev/null | awk '
    / children:$/ { next }
    /^ +0x[0-9a-f]+ / {
      n = split($0, f, " ")
      for (i = 1; i <= n; i++) if (f[i] ~ /^[0-9]+x[0-9]+\+/) { g = f[i]; abs = f[i + 1] }
      split(g, s, /[x+]/)
      split(abs, a, "+")
      indent = match($0, /0x/)
      if (s[2] == 47 && s[1] > 400) { row = indent; top = a[3]; next }
      if (row && indent > row && s[2] == 39 && s[1] > 10) print top, a[2] + int(s[1] / 2), a[3] + 20
      if (indent <= row) row = 0
    }' | sort -n -k1,1 -k2,2 | cut -d' ' -f2-)
}
read_buttons
# The upper toolbar's tenth button: "Surfaces".
surfaces_button() { echo "${buttons[9]}"; }
[ ${#buttons[@]} -ge 30 ] || fail "found ${#buttons[@]} toolbar buttons, not the two toolbars"

# status_kb KEY: a figure of the program's /proc status in kB (0 once it has ended), read
# without starting a process.
status_kb() {
  local key value unit
  while read -r key value unit; do
    [ "$key" = "$1:" ] && { echo "$value"; return; }
  done < "/proc/$app_pid/status" 2>/dev/null || true
  echo 0
}

# Keys go to the window that has the focus, and without a window manager a dialog is not
# given it: the program's other visible top-level window (a dialog, a message box), if any,
# gets it first. Popup menus take the keyboard themselves.
focus_dialog() {
  local w
  for w in $(xdotool search --onlyvisible --maxdepth 1 --name '.' 2>/dev/null || true); do
    [ "$w" != "$window" ] && xdotool windowfocus "$w" 2>/dev/null || true
  done
}

# The open dialog, with the torus's name typed into it; nothing when no dialog comes within
# three seconds (a build under way, a dialog already open).
open_torus() {
  local dialog=""
  xdotool windowfocus "$window" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+o 2>/dev/null || true
  for _ in $(seq 30); do
    dialog=$(xdotool search --onlyvisible --maxdepth 1 --name '^Open$' 2>/dev/null | head -n 1 || true)
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || return 0
  xdotool windowfocus "$dialog" 2>/dev/null || true
  xdotool type --delay 0 "$work/torus.stlb" 2>/dev/null || true
  xdotool key --clearmodifiers Return 2>/dev/null || true
}

close_dialogs() {
  for _ in 1 2 3; do
    focus_dialog
    xdotool key --clearmodifiers Escape 2>/dev/null || true
    sleep 0.3
  done
}

# The program brought to one state: dialogs closed, 850 x 700, the torus opened anew and shown
# in surfaces mode once its build is done (the memory stays the same for a second); prints its
# resident memory then, in kB. Every buffer only grows, so this figure grows from one minute
# to the next only where memory is lost.
settled_rss() {
  local before=0 now
  close_dialogs
  xdotool windowsize "$window" 850 700 2>/dev/null || true
  sleep 0.5
  read_buttons
  open_torus
  sleep 1
  # shellcheck disable=SC2046
  xdotool mousemove $(surfaces_button) click 1 2>/dev/null || true
  for _ in $(seq 60); do
    sleep 1
    now=$(status_kb VmRSS)
    ((now / 1024 == before / 1024)) && break
    before=$now
  done
  echo "$now"
}

command_once() {
  local pick=$((RANDOM % 100)) button
  if ((pick < 70)); then
    button=${buttons[$((RANDOM % ${#buttons[@]}))]}
    # shellcheck disable=SC2086
    xdotool mousemove $button click 1 2>/dev/null || true
  elif ((pick < 85)); then
    focus_dialog
    xdotool key --clearmodifiers Escape 2>/dev/null || true
  elif ((pick < 92)); then
    open_torus
  else
    xdotool windowsize "$window" $((600 + RANDOM % 800)) $((500 + RANDOM % 500)) 2>/dev/null || true
    sleep 0.2
    read_buttons
  fi
}

# Every button once first, so that the buffers every command needs have grown before the
# first minute is measured.
for button in "${buttons[@]}"; do
  # shellcheck disable=SC2086
  xdotool mousemove $button click 1 2>/dev/null || true
  sleep 0.3
  close_dialogs
done

echo "soak: $minutes minutes, the 1,000,000-facet torus, a command every 100 ms (display $DISPLAY)"
printf '%6s %16s %14s %18s %9s\n' minute "peak RSS (MB)" "VmHWM (MB)" "settled RSS (MB)" commands
first=0
last=0
commands=0
for ((minute = 1; minute <= minutes; minute++)); do
  peak=0
  end=$((SECONDS + 60))
  while ((SECONDS < end)); do
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended in minute $minute"
    started=${EPOCHREALTIME/./}
    command_once
    commands=$((commands + 1))
    rss=$(status_kb VmRSS)
    ((rss > peak)) && peak=$rss
    # The next command 100 ms after this one began, or at once when this one took longer.
    left=$((100000 - (${EPOCHREALTIME/./} - started)))
    ((left > 0)) && sleep "0.$(printf '%06d' "$left")"
  done
  settled=$(settled_rss)
  ((minute == 1)) && first=$settled
  last=$settled
  printf '%6d %16d %14d %18d %9d\n' "$minute" $((peak / 1024)) $(($(status_kb VmHWM) / 1024)) \
    $((settled / 1024)) "$commands"
done

# The end state: whatever dialog or menu is open closes, a build under way is let finish.
close_dialogs
sleep 2
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
# It answers: a new size reaches the toolbars' buttons.
xdotool windowsize "$window" 1111 777 2>/dev/null || true
answered=no
for _ in $(seq 100); do
  if xwininfo -tree -id "$window" 2>/dev/null | grep -q ' 1111x47+'; then answered=yes; break; fi
  sleep 0.1
done
[ "$answered" = yes ] || fail "the window did not follow a new size within 10 s"
closed=no
for _ in 1 2 3; do
  close_dialogs
  sleep 1
  exit_by_file_menu "$window" "$app_pid" && { closed=yes; break; }
done
[ "$closed" = yes ] || {
  [ -n "${VELTRA_SOAK_SCREENSHOT:-}" ] && import -window root "$VELTRA_SOAK_SCREENSHOT"
  xwininfo -root -tree | grep -v '^ *$' | head -20
  fail "File > Exit did not end the program"
}
app_pid=""

keys=$(grep -c '=' "$work/veltra.ini" || true)
[ "$keys" -ge 43 ] || fail "veltra.ini holds $keys keys, not all 43"
lines=$(wc -l < "$work/equations.txt")
records=$(grep -c '^----' "$work/equations.txt" || true)
[ "$lines" -gt 0 ] && [ $((lines % 5)) -eq 0 ] && [ "$records" -eq $((lines / 5)) ] ||
  fail "equations.txt is not whole: $lines lines, $records records"
[ "$(md5sum < "$work/torus.stlb")" = "$model_sum" ] || fail "the model file changed"
echo "end: the program answered and closed; veltra.ini holds $keys keys, equations.txt $records records"
growth=$(awk -v a="$first" -v b="$last" 'BEGIN { printf "%.1f", (a > 0 ? 100 * (b - a) / a : 0) }')
echo "settled memory after the last minute against the first: ${growth} %"
if ((minutes > 2)) && awk -v g="$growth" 'BEGIN { exit !(g > 5) }'; then
  fail "the resident memory grew by ${growth} % after the first minute"
fi
