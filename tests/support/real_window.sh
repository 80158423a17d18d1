# Sourced by the tests that start the real window. start_server starts a virtual X server of
# their own and exports DISPLAY; it needs $work (a folder for its logs) and leaves the server's
# process in $xvfb_pid for the caller's cleanup. find_window and exit_by_file_menu then find
# the program's window and close it as a user would.
#
# The display number is picked at random far above the ones other servers take (-displayfd
# alone scans from 0, where a server starting at the same moment can take the number between
# our socket and our lock). A number that is taken, or a server that does not answer, is given
# up and another one tried. -noreset: the server would reset when the check's connection
# closes, and a program connecting during the reset is turned away.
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
