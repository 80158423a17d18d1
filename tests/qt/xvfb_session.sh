#!/usr/bin/env bash
# Sourced by the shell tests of the real program: a fresh folder ($work), a virtual X server of
# the test's own without a window manager (start_server), `fail` with the logs, and cleaning up
# the server and the program ($app_pid) at the end.

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for log in "$work"/veltra.log "$work"/xvfb.log "$work"/xvfb-attempts.log; do [ -s "$log" ] && { echo "--- $log"; cat "$log"; }; done
  exit 1
}

# A server of its own on a display number picked at random far above the ones other servers
# take (-displayfd alone scans from 0, where a server starting at the same moment can take the
# number between our socket and our lock). A number that is taken, or a server that does not
# answer, is given up and another one tried. -noreset: the server would reset when the check's
# connection closes, and a program connecting during the reset is turned away.
start_server() {
  local attempt display
  for attempt in $(seq 20); do
    display=$(( (RANDOM * 32768 + RANDOM) % 60000 + 2000 ))
    : >"$work/display"
    Xvfb ":$display" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
      3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
      [ -s "$work/display" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -s "$work/display" ] && kill -0 "$xvfb_pid" 2>/dev/null &&
       DISPLAY=":$display" xdotool getdisplaygeometry >/dev/null 2>&1; then
      export DISPLAY=":$display"
      return 0
    fi
    echo "display :$display, attempt $attempt:" >>"$work/xvfb-attempts.log"
    cat "$work/xvfb.log" >>"$work/xvfb-attempts.log"
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  return 1
}
