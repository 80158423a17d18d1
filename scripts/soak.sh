#!/usr/bin/env bash
# A long run of the real program: under a virtual X server (a display of :2500-:2599) with a
# 1,000,000-facet binary STL as its model and automatic rotation on, xdotool gives it a random
# command every 100 ms: a button of either toolbar (display modes, switches, zoom and pan,
# Display, Equation, New, Delete, Update, Save, Help and the drop-downs), Open with a file
# typed into the dialog, Escape (which cancels a load or a surface under way and closes a
# dialog, menu or message box), or a new window size.
#
# Before the first minute every display mode is drawn with each laboratory switch at the
# largest window size, so that the buffers sized by the picture, which only grow, have their
# full size (those sized by the model go when another model replaces it); then every button
# is pressed once. In a run of more than two minutes, every minute (or every
# VELTRA_SOAK_SETTLE_EVERY minutes) the program is brought to the state it started in
# (dialogs closed, 1399 x 999, every switch and the point size as at the start, surfaces mode,
# a small surface shown and then the torus opened anew and drawn, so that what the frames
# before held for the torus has gone), with its rotation stopped, and its resident memory is read
# there once it is steady: like is compared with like. The rotation then goes on. The program
# tells its state through VELTRA_STATE_FILE (see src/qt/state_report.h).
#
# At the end: the program still answers (a new size reaches its widgets), File > Exit ends it,
# and its files are whole (veltra.ini with every key, equations.txt of five-line records, the
# model file as written). Fails when one of these does not hold, when the state cannot be
# reached, or when a run of more than two minutes ends with the settled memory more than 5 %
# above that after its first minute.
#   scripts/soak.sh MINUTES
# Environment: VELTRA_BUILD_DIR (build/), VELTRA_SOAK_SEED (the random sequence),
# VELTRA_SOAK_CORES (taskset cores of the program alone), VELTRA_SOAK_SETTLE_EVERY (the settled
# memory after every that many minutes, and after the first and the last; default 1).
set -euo pipefail
minutes=${1:?usage: soak.sh MINUTES}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRA_BUILD_DIR:-$root/build}
program=$build/src/qt/veltra
writer=$build/bench/write_torus_stl
for f in "$program" "$writer"; do [ -x "$f" ] || { echo "build first (./test): $f"; exit 1; }; done
# shellcheck source=../tests/support/real_window.sh
source "$root/tests/support/real_window.sh"
# shellcheck source=soak_state.sh
source "$root/scripts/soak_state.sh"
need_tools "soak.sh" Xvfb xdotool xwininfo
RANDOM=${VELTRA_SOAK_SEED:-2500}
cores=${VELTRA_SOAK_CORES:-}
settle_every=${VELTRA_SOAK_SETTLE_EVERY:-1}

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
torus=$work/torus.stlb
model_sum=$(md5sum < "$torus")
printf '[All]\r\nModelType=4\r\nCurrentFileName=%s\r\nPowerOn=1\r\nSpeed=40\r\nDisplayType=3\r\n' "$torus" > "$work/veltra.ini"
# Three equations of a few thousand points each, so that surfaces come and go quickly.
for e in "sin(x/8)*cos(y/8)*20" "x*y/30" "sqr(x*x+y*y)"; do
  printf '%-200s\r\n%-200s\r\n 40 -40  1\r\n 40 -40  1\r\n----\r\n' "$e" "soak" >> "$work/equations.txt"
done

# Every widget is a window of its own (Qt's native windows), so that the end's check sees the
# toolbars follow a new size.
(cd "$work" && QT_USE_NATIVE_WINDOWS=1 VELTRA_STATE_FILE="$state" \
   exec ${cores:+taskset -c "$cores"} ./veltra >"$work/veltra.log" 2>&1) &
app_pid=$!
find_window "$app_pid" || fail "no window appeared"
wait_for 60 'read_state && ((complete && !busy))' || fail "the program did not report the model shown"
xdotool windowsize "$window" "$settle_width" "$settle_height" 2>/dev/null || true
wait_for 10 'read_state && ((width == settle_width && ${#clickable[@]} == ${#buttons[@]} && ${#buttons[@]} >= 30))' ||
  fail "the window did not take $settle_width x $settle_height with both toolbars whole"
remember_start_state

# status_kb KEY: sets kb to a figure of the program's /proc status in kB (0 once it has
# ended), read without starting a process.
status_kb() {
  local key value unit
  kb=0
  while read -r key value unit; do
    [ "$key" = "$1:" ] && { kb=$value; return; }
  done < "/proc/$app_pid/status" 2>/dev/null || true
}

# The settled memory: the state of the start reached (else the minute's figure is marked),
# then the resident memory once it stays within a megabyte for two seconds, and what the
# program's allocations hold then (the rest of the resident memory is the allocator's, kept
# for later allocations, and code and libraries).
settled=0
settled_heap=0
settled_ok=0
settle_seconds=0
settle() {
  local before=0 now=0 n began=$SECONDS
  settled_ok=0
  begin_phases
  for _ in 1 2 3; do
    bring_to_start_state && { settled_ok=1; break; }
    settle_phases+="not reached (${state_difference% }), "
  done
  sleep 2
  for n in $(seq 30); do
    status_kb VmRSS
    now=$kb
    ((n > 2 && (now - before < 1024 && before - now < 1024))) && break
    before=$now
    sleep 1
  done
  end_phase steady
  settled=$now
  read_state || true
  settled_heap=$heap
  # The rotation on again, as the commands had it.
  local on
  on=$(button_at On/Off)
  ((on < 0 || pressed[on])) || click_button On/Off
  settle_seconds=$((SECONDS - began))
}

# One random command, sent by one xdotool run. An open takes several: Ctrl+O now, then at the
# following ticks, while the dialog is there, the file's name typed into it and Return (twice
# where the first closes the list of names the dialog offers); an Escape in between cancels it
# as a user would.
opening=0
typed=0
command_once() {
  local pick=$((RANDOM % 100))
  refresh_state || true
  if ((opening > 0)) && [ "$modal_title" = Open ]; then
    if ((typed)); then
      xdotool windowfocus "$modal" key --clearmodifiers Return 2>/dev/null || true
    else
      xdotool windowfocus "$modal" type --delay 0 "$torus" 2>/dev/null || true
      typed=1
    fi
  elif ((pick < 70)); then
    # shellcheck disable=SC2086
    xdotool mousemove ${clickable[$((RANDOM % ${#clickable[@]}))]} click 1 2>/dev/null || true
  elif ((pick < 85)); then
    send_escape
  elif ((pick < 92)); then
    xdotool windowfocus "$window" key --clearmodifiers ctrl+o 2>/dev/null || true
    opening=30
    typed=0
  else
    xdotool windowsize "$window" $((600 + RANDOM % 800)) $((500 + RANDOM % 500)) 2>/dev/null || true
  fi
  ((opening > 0)) && opening=$((opening - 1))
  return 0
}

# It answers in whatever state the commands left it (a dialog, a box or a build may be open):
# a new size reaches the toolbars' buttons within 10 s. It once took 18-109 s: the window's
# main thread was inside one points-mode frame of the laboratory (Overdraw, Depth Test or both
# on the torus at point size 25-50, 18-60 s a frame on two cores), and a frame under way ends
# before the window takes a new size. Those frames now take 2-5 s at the largest size on two
# cores (Painter's Errors draws the picture twice). The 10 s are still missed now and then
# with the main thread idle: with the Open dialog open the toolbars follow only once it
# closes, and once with no dialog open, the window already at the new size, its toolbar not
# yet (that cause is not known). So when the window has not followed after 10 s, what it last
# reported, its pressed switches and whether its main thread is working (its processor time
# in the last second) are told, the dialogs are closed as a user would, and the window must
# follow within 60 s more; one that stopped answering fails.
followed_within() {
  local tenths=$1 waited
  for ((waited = 1; waited <= tenths; waited++)); do
    xwininfo -tree -id "$window" 2>/dev/null | grep -q ' 1111x47+' && return 0
    sleep 0.1
  done
  return 1
}
# The main thread's processor time so far, in clock ticks.
main_thread_ticks() {
  local stat
  stat=$(cat "/proc/$app_pid/task/$app_pid/stat" 2>/dev/null) || { echo 0; return; }
  stat=${stat##*) }
  # shellcheck disable=SC2206
  local f=($stat)
  echo $((f[11] + f[12]))
}
# The labels of the toolbar buttons the last report shows pressed.
pressed_labels() {
  awk '$1 == "button" && $6 == 1 { $1 = $2 = $3 = $4 = $5 = $6 = ""; sub(/^ +/, "");
       printf "%s%s", (n++ ? ", " : ""), $0 } END { print "" }' "$state"
}
answers() {
  xdotool windowsize "$window" 1111 777 2>/dev/null || true
  followed_within 100 && return 0
  local before after
  before=$(main_thread_ticks)
  sleep 1
  after=$(main_thread_ticks)
  sed '/^button/d' "$state"
  echo "pressed: $(pressed_labels)"
  echo "the window had not followed a new size after 10 s; its main thread used" \
    "$((after - before)) of $(getconf CLK_TCK) ticks in the last second; the dialogs are closed"
  close_dialogs || true
  xdotool windowsize "$window" 1111 777 2>/dev/null || true
  followed_within 600 || fail "the window did not follow a new size within 60 s of its dialogs closing"
  echo "the window followed the new size once its dialogs were closed"
}

# The buffers matter where the memory is held against the first minute's: runs of more than
# two minutes (CI's minute is spared the wait for every frame).
((minutes > 2)) && grow_frame_buffers
press_every_button

echo "soak: $minutes minutes, the 1,000,000-facet torus, a command every 100 ms (display $DISPLAY)"
printf '%6s %9s %9s %12s %9s %6s %7s %9s\n' minute "peak MB" "VmHWM MB" "settled MB" "heap MB" sent missed "settle s"
first=0
first_heap=0
sent=0
missed=0
for ((minute = 1; minute <= minutes; minute++)); do
  peak=0
  start=${EPOCHREALTIME/./}
  # Command k of the minute has its place at k * 100 ms. One that comes while the one before
  # is still under way goes as soon as that is done; a place that passes entirely meanwhile is
  # missed (counted, and no command sent for it).
  for ((place = 0; place < 600; place++)); do
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended in minute $minute"
    at=$((start + place * 100000))
    now=${EPOCHREALTIME/./}
    if ((now >= at + 100000)); then
      missed=$((missed + 1))
      continue
    fi
    ((now < at)) && sleep "0.$(printf '%06d' $((at - now)))"
    command_once
    sent=$((sent + 1))
    status_kb VmRSS
    ((kb > peak)) && peak=$kb
  done
  ((minute == minutes)) && answers
  status_kb VmHWM
  hwm=$kb
  # The settled figure serves the growth check of runs of more than two minutes; bringing the
  # program to its state takes minutes on two cores, more than CI's one-minute run allows.
  if ((minutes > 2 && (minute == 1 || minute == minutes || minute % settle_every == 0))); then
    settle
    ((minute == 1)) && first=$settled && first_heap=$settled_heap
    mark=" "; ((settled_ok)) || mark="*"
    printf '%6d %9d %9d %11d%s %9d %6d %7d %9d\n' "$minute" $((peak / 1024)) $((hwm / 1024)) \
      $((settled / 1024)) "$mark" $((settled_heap >> 20)) "$sent" "$missed" "$settle_seconds"
    ((settled_ok)) || echo "  * not in the start's state: $state_difference"
    echo "  settle: ${settle_phases%, }"
    ((settled_ok || minute > 1)) || fail "the first minute did not end in the start's state"
  else
    printf '%6d %9d %9d %12s %9s %6d %7d\n' "$minute" $((peak / 1024)) $((hwm / 1024)) - - "$sent" "$missed"
  fi
done
((minutes <= 2 || settled_ok)) || fail "the last minute did not end in the start's state"
echo "commands: $sent sent, $missed places of 100 ms missed while one before was under way"

closed=no
for _ in 1 2 3; do
  close_dialogs
  exit_by_file_menu "$window" "$app_pid" && { closed=yes; break; }
done
[ "$closed" = yes ] || { cat "$state"; fail "File > Exit did not end the program"; }
app_pid=""

keys=$(grep -c '=' "$work/veltra.ini" || true)
[ "$keys" -ge 43 ] || fail "veltra.ini holds $keys keys, not all 43"
lines=$(wc -l < "$work/equations.txt")
records=$(grep -c '^----' "$work/equations.txt" || true)
[ "$lines" -gt 0 ] && [ $((lines % 5)) -eq 0 ] && [ "$records" -eq $((lines / 5)) ] ||
  fail "equations.txt is not whole: $lines lines, $records records"
[ "$(md5sum < "$torus")" = "$model_sum" ] || fail "the model file changed"
echo "end: the program answered and closed; veltra.ini holds $keys keys, equations.txt $records records"
if ((minutes > 2)); then
  growth=$(awk -v a="$first" -v b="$settled" 'BEGIN { printf "%.1f", (a > 0 ? 100 * (b - a) / a : 0) }')
  heap_growth=$(awk -v a="$first_heap" -v b="$settled_heap" 'BEGIN { printf "%.1f", (a > 0 ? 100 * (b - a) / a : 0) }')
  echo "settled memory after the last minute against the first: ${growth} % (the allocations' ${heap_growth} %)"
  awk -v g="$growth" 'BEGIN { exit !(g > 5) }' && fail "the resident memory grew by ${growth} % after the first minute"
fi
exit 0
