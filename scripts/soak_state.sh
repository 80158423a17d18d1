# Sourced by soak.sh (and memory_peaks.sh, for opening a model in the window): the program's
# state as it reports it (VELTRA_STATE_FILE, see src/qt/state_report.h), and bringing it to
# the state it started in. Needs $work and $window; bringing it to its start, also $torus.
state=$work/state
# The settled state's size: the largest the commands give the window, where both toolbars show
# every button.
settle_width=1399
settle_height=999

# read_state: the report's figures into variables, without starting a process; fails while
# there is no report yet.
read_state() {
  local key rest f
  heap=0 frames=0 busy=1 complete=0 modal=- modal_title=- popup=0 model_type=0 model_file=""
  display=0 point_size=0 width=0 height=0
  windows=() buttons=() shown=() kinds=() pressed=() labels=() clickable=()
  [ -r "$state" ] || return 1
  while read -r key rest; do
    # shellcheck disable=SC2206
    f=($rest)
    case $key in
      heap) heap=${f[0]} ;;
      frames) frames=${f[0]} ;;
      busy) busy=${f[0]} ;;
      complete) complete=${f[0]} ;;
      modal) modal=${f[0]}; modal_title=${rest#* } ;;
      popup) popup=${f[0]} ;;
      model) model_type=${f[0]}; model_file=${rest#* } ;;
      display) display=${f[0]} ;;
      pointsize) point_size=${f[0]} ;;
      size) width=${f[0]}; height=${f[1]} ;;
      window) windows+=("${f[0]}") ;;
      button) buttons+=("${f[0]} ${f[1]}"); shown+=("${f[2]}"); kinds+=("${f[3]}"); pressed+=("${f[4]}")
              labels+=("${rest#* * * * * }")
              ((f[2])) && clickable+=("${f[0]} ${f[1]}") ;;
    esac
  done < "$state"
  ((${#buttons[@]} > 0))
}

# refresh_state: read_state where the report was rewritten since the last time, and at least
# once a second (a report written just before it was last read may be given its place later).
state_read_at=0
refresh_state() {
  local now=${EPOCHREALTIME/./}
  if [ "$state" -nt "$state.read" ] || ((now - state_read_at > 1000000 || ${#buttons[@]} == 0)); then
    : >"$state.read"
    state_read_at=$now
    read_state
  fi
}

# wait_for SECONDS CONDITION: true once the condition (bash text) holds, false after SECONDS.
wait_for() {
  local end=$((SECONDS + $1))
  while ((SECONDS < end)); do
    eval "$2" && return 0
    sleep 0.1
  done
  return 1
}

# button_at LABEL: the index of the toolbar button of that label (-1: none).
button_at() {
  local i
  for i in "${!labels[@]}"; do [ "${labels[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}

click_button() {
  local i
  i=$(button_at "$1")
  ((i >= 0)) || return 1
  # shellcheck disable=SC2086
  xdotool mousemove ${buttons[$i]} click 1 2>/dev/null || true
}

# Escape to what has the keyboard: the modal dialog (without a window manager it has to be
# given the focus), a box without an owner (the help), an open menu, else the main window
# (which stops a build under way).
send_escape() {
  if [ "$modal" != - ]; then
    xdotool windowfocus "$modal" key --clearmodifiers Escape 2>/dev/null || true
  elif ((${#windows[@]} > 0)); then
    xdotool windowfocus "${windows[-1]}" key --clearmodifiers Escape 2>/dev/null || true
  elif ((popup)); then
    xdotool key --clearmodifiers Escape 2>/dev/null || true
  else
    xdotool windowfocus "$window" key --clearmodifiers Escape 2>/dev/null || true
  fi
}

# Dialogs and menus closed and no build under way (Escape stops one); false when that is not
# reached in 30 seconds.
close_dialogs() {
  local end=$((SECONDS + 30))
  while ((SECONDS < end)); do
    read_state || true
    [ "$modal" = - ] && ((!popup && !busy && ${#windows[@]} == 0)) && return 0
    send_escape
    sleep 0.3
  done
  return 1
}

# What is kept of the start: the pressed state of every switch, the point size, the model.
# The settled state is the start's with the automatic rotation stopped, so that a load in it
# does not share the cores with frames, and no frame is under way when the memory is read.
start_switches=""
start_point_size=0
remember_start_state() {
  read_state
  start_switches=$(switch_states)
  start_switches=${start_switches/On\/Off=1;/On\/Off=0;}
  start_point_size=$point_size
}
switch_states() {
  local i out=""
  for i in "${!labels[@]}"; do
    [ "${kinds[$i]}" = check ] && out+="${labels[$i]}=${pressed[$i]};"
  done
  echo "$out"
}

# state_difference: what of the state read last differs from the start's ("" when nothing).
state_difference=""
compare_with_start() {
  state_difference=""
  [ "$(switch_states)" = "$start_switches" ] || state_difference+="switches $(switch_states); "
  ((point_size == start_point_size)) || state_difference+="point size $point_size; "
  ((display == 3)) || state_difference+="display type $display; "
  ((model_type == 4)) && [ "$model_file" = "$torus" ] || state_difference+="model $model_type $model_file; "
  ((width == settle_width && height == settle_height)) || state_difference+="size $width x $height; "
  [ "$modal" = - ] && ((!popup && !busy && complete && ${#windows[@]} == 0)) ||
    state_difference+="dialog '$modal_title', ${#windows[@]} boxes, menu $popup, build $busy, complete $complete; "
  [ -z "$state_difference" ]
}

# The switches back as at the start, each pressed where it differs, and the point size cycled
# back by its button (at most once round its eight sizes); each press waits until the report
# shows it taken, so that presses queued behind a long frame do not go past the mark.
restore_switches() {
  local i was
  read_state || true
  for i in "${!labels[@]}"; do
    [ "${kinds[$i]}" = check ] || continue
    case ";$start_switches" in
      *";${labels[$i]}=${pressed[$i]};"*) ;;
      *) was=${pressed[$i]}
         # shellcheck disable=SC2086
         xdotool mousemove ${buttons[$i]} click 1 2>/dev/null || true
         wait_for 10 'read_state && [ "${pressed[$i]}" != "$was" ]' || true ;;
    esac
  done
  for _ in $(seq 8); do
    ((point_size == start_point_size)) && break
    was=$point_size
    click_button "Pt Size"
    wait_for 10 'read_state && ((point_size != was))' || true
  done
}

# open_model FILE [SECONDS]: the file opened through the Open dialog, and its build over
# (within 120 seconds unless told).
open_model() {
  xdotool windowfocus "$window" key --clearmodifiers ctrl+o 2>/dev/null || true
  wait_for 5 'read_state && [ "$modal_title" = Open ]' || return 1
  xdotool windowfocus "$modal" type --delay 0 "$1" 2>/dev/null || true
  # The first Return may only close the list of names the dialog offers for what was typed.
  for _ in 1 2 3; do
    sleep 0.5
    read_state && [ "$modal_title" = Open ] || break
    xdotool windowfocus "$modal" key --clearmodifiers Return 2>/dev/null || true
  done
  wait_for "${2:-120}" 'read_state && [ "$modal" = - ] && ((!busy && complete))'
}

# settle_phases: the seconds each step of bringing the program to its start took, for the
# soak's table (where a settle's minutes go on two cores).
settle_phases=""
phase_began=0
begin_phases() { settle_phases=""; phase_began=$SECONDS; }
end_phase() {
  settle_phases+="$1 $((SECONDS - phase_began)) s, "
  phase_began=$SECONDS
}

# The state the program started in; false, with state_difference saying what is left, when
# it is not reached.
bring_to_start_state() {
  close_dialogs || { end_phase dialogs; compare_with_start; return 1; }
  end_phase dialogs
  # The rotation stopped first, so that no frame is under way when a press comes.
  local on
  on=$(button_at On/Off)
  if ((on >= 0 && pressed[on])); then
    click_button On/Off
    wait_for 30 'read_state && ((!pressed[on]))' || true
  fi
  end_phase rotation
  # The settled size first: at a smaller one the buttons further right are in the toolbars'
  # extension menus, where a click at their place does not reach them.
  xdotool windowsize "$window" "$settle_width" "$settle_height" 2>/dev/null || true
  wait_for 10 'read_state && ((width == settle_width && height == settle_height && ${#clickable[@]} == ${#buttons[@]}))' || true
  end_phase size
  # A surface of a few thousand points in place of the torus, whose frames with the
  # laboratory's views take seconds each on two cores: the presses below are then taken at
  # once.
  read_state || true
  local seen=$frames
  if click_button Equation; then
    wait_for 20 'read_state && ((popup || model_type == 3 && !busy && complete && frames > seen))' || true
  fi
  close_dialogs || true
  end_phase surface
  click_button Surfaces
  wait_for 30 'read_state && ((display == 3))' || true
  restore_switches
  close_dialogs || true
  end_phase switches
  # The open is over once the model is complete: its first frame is then on the screen (its
  # listing waits for that frame).
  seen=$frames
  open_model "$torus" || true
  wait_for 30 'read_state && ((frames > seen))' || true
  end_phase open
  compare_with_start
}

# Every display mode drawn with each laboratory switch alone at the largest size the commands
# give the window (the settled state's), so that the buffers sized by the picture have grown
# to the most any command needs before the first minute is measured.
grow_frame_buffers() {
  local mode lab seen
  for mode in Points Lines Surfaces; do
    click_button "$mode"
    for lab in "" "Depth Test" "Errors" "Shading" "Overdraw" "Depth Image" "Culled Faces"; do
      [ -n "$lab" ] && click_button "$lab"
      read_state || true
      seen=$frames
      wait_for 30 'read_state && ((frames > seen + 1))' || true
      [ -n "$lab" ] && click_button "$lab"
    done
  done
}

# Every button once, so that what each command needs has been made before the first minute.
press_every_button() {
  local i
  read_state || true
  for i in "${!buttons[@]}"; do
    # shellcheck disable=SC2086
    xdotool mousemove ${buttons[$i]} click 1 2>/dev/null || true
    sleep 0.3
    close_dialogs || true
    read_state || true
  done
}
