# Sourced by the tests that start the real window. Sourcing it makes $work, a fresh folder
# removed at exit (with its write permission given back), and ends $app_pid and $xvfb_pid at
# exit; fail prints its reason and the logs in $work, and ends the test with 1.
# start_server starts a virtual X server of the test's own and exports DISPLAY;
# find_window and exit_by_file_menu then find the program's window and close it as a user would.
#
# The display number is picked at random far above the ones other servers take (-displayfd
# alone scans from 0, where a server starting at the same moment can take the number between
# our socket and our lock). A number that is taken, or a server that does not answer, is given
# up and another one tried. -noreset: the server would reset when the check's connection
# closes, and a program connecting during the reset is turned away.

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
end_window_test() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap end_window_test EXIT
fail() {
  echo "FAIL: $*"
  for log in "$work"/veltra.log "$work"/xvfb.log "$work"/xvfb-attempts.log; do [ -s "$log" ] && { echo "--- $log"; cat "$log"; }; done
  exit 1
}

# need_tools TEST TOOL...: ends the test when a tool is missing.
need_tools() {
  local test=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$test needs $tool (scripts/install-deps.sh)"; exit 1; }
  done
}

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

# find_window PID: sets $window to the program's main window, found by its title; fails when
# the program ends first or no such window appears within 15 seconds.
find_window() {
  window=""
  for _ in $(seq 150); do
    window=$(xdotool search --name '^Veltra - 3D Graphics Laboratory v1\.0$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# exit_by_file_menu WINDOW PID: File > Exit by its mnemonics (without a window manager the
# focus is set directly); fails when the program still runs after three tries.
exit_by_file_menu() {
  for _ in 1 2 3; do
    xdotool windowfocus "$1" 2>/dev/null || true
    sleep 0.3
    xdotool key --clearmodifiers alt+f 2>/dev/null || true
    sleep 0.5
    xdotool key --clearmodifiers x 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$2" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$2" 2>/dev/null || return 0
  done
  return 1
}
