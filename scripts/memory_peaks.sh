#!/usr/bin/env bash
# The memory check against the memory a model really takes: for every model kind (binary STL,
# text STL as .stla and as .stl, TOV, an equation surface, OBJ, binary and text PLY, OFF, glTF
# with its buffer beside it, GLB, 3MF) and size class, the real program's peak memory (its
# anonymous and shared memory with its reading child's, bench/peak_memory; the resident size's
# high-water mark also counts code paged in, more of it at the end of a run that builds
# nothing) above that of the same run with the cube, in the window (to the moment the panel has the
# whole model data, VELTRA_QUIT_ONCE_MODEL_SHOWN), for --render and for --info, beside what the
# check counts on, read as the program reads the file (bench/model_estimate --file): the most
# any of the reader's checks counted, since any of them refuses the model (a reader of the
# exchange formats checks twice, before the reading with the file's size and after it with
# the true counts; where the one after counted less, that figure is shown too). Fails when,
# in any of them, the check counts on less than 0.8 times the peak or on more than 1.25 times
# it.
#
# With VELTRA_PEAK_REPLACE set, also a large model replaced by another in the window: the first
# shown, the second opened through the Open dialog; the peak above what the program took with
# the first shown, beside what the check counts on for the second while the first is shown.
#   scripts/memory_peaks.sh [FACETS...]     default 100000 500000 2000000
# Environment: VELTRA_BUILD_DIR (build/), VELTRA_PEAK_MODES (display modes, default "3"),
# VELTRA_PEAK_KINDS (default all), VELTRA_PEAK_WAYS (default "window render info"),
# VELTRA_PEAK_CORES (taskset cores, default 4-12), VELTRA_PEAK_REPLACE.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRA_BUILD_DIR:-$root/build}
program=$build/src/qt/veltra
stl_writer=$build/bench/write_torus_stl
mesh_writer=$build/bench/write_torus_mesh
estimate=$build/bench/model_estimate
meter=$build/bench/peak_memory
cores=${VELTRA_PEAK_CORES:-4-12}
modes=${VELTRA_PEAK_MODES:-3}
kinds=${VELTRA_PEAK_KINDS:-stlb stla stl-text tov surface obj ply plya off gltf glb 3mf}
ways=${VELTRA_PEAK_WAYS:-window render info}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 500000 2000000)
for f in "$program" "$stl_writer" "$mesh_writer" "$estimate" "$meter"; do
  [ -x "$f" ] || { echo "build first (./test): $f"; exit 1; }
done
for tool in Xvfb; do command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps.sh)"; exit 1; }; done

work=$(mktemp -d)
xpid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cp "$program" "$work/veltra"
for display in $(seq 2500 2599); do
  [ -e "/tmp/.X$display-lock" ] && continue
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  sleep 0.5
  kill -0 "$xpid" 2>/dev/null && break
  xpid=""
done
[ -n "$xpid" ] || { echo "no free X display in :2500-:2599"; exit 1; }
export DISPLAY=":$display"

# settings MODELTYPE FILE DISPLAYTYPE: the stored options the window starts from.
settings() {
  printf '[All]\r\nModelType=%s\r\nCurrentFileName=%s\r\nDisplayType=%s\r\nPowerOn=0\r\nCurrentEquationIndex=0\r\n' \
    "$1" "$2" "$3" > "$work/veltra.ini"
}
# peak WAY ARGS...: the most kilobytes of one run (window, render or info) held at any moment
# (bench/peak_memory: the program's anonymous and shared memory with its reading child's).
peak() {
  local way=$1
  shift
  case $way in
    window) (cd "$work" && env DISPLAY=":$display" VELTRA_QUIT_ONCE_MODEL_SHOWN=1 \
               taskset -c "$cores" "$meter" ./veltra "$@" >/dev/null 2>"$work/peak") ;;
    render) (cd "$work" && taskset -c "$cores" "$meter" ./veltra --render "$work/out.png" "$@" >/dev/null 2>"$work/peak") ;;
    info) (cd "$work" && taskset -c "$cores" "$meter" ./veltra --info "$@" >/dev/null 2>"$work/peak") ;;
  esac
  tail -1 "$work/peak" | cut -d' ' -f1
}
# A grid of about FACETS / 2 points: columns = rows = the root of it.
surface_side() { awk -v f="$1" 'BEGIN { printf "%d", sqrt(f / 2) + 1 }'; }
write_surface() {
  local side=$1
  printf 'sin(x/40)*cos(y/40)*60\r\nmeasured surface\r\n %d  0  1\r\n %d  0  1\r\n----\r\n' \
    "$((side - 1))" "$((side - 1))" > "$work/equations.txt"
}
# file_of KIND: the model file of that kind.
file_of() {
  case $1 in
    stl-text) echo "$work/m.stl" ;;
    plya) echo "$work/m-text.ply" ;;
    surface) echo "" ;;
    *) echo "$work/m.$1" ;;
  esac
}
write_models() {
  local facets=$1 kind
  rm -f "$work"/m.* "$work"/m-text.*
  for kind in $kinds; do
    case $kind in
      stlb|stla|tov) "$stl_writer" "$(file_of "$kind")" "$facets" "$kind" ;;
      stl-text) [ -e "$work/m.stla" ] || "$stl_writer" "$work/m.stla" "$facets" stla; ln -sf m.stla "$work/m.stl" ;;
      surface) write_surface "$(surface_side "$facets")" ;;
      *) "$mesh_writer" "$(file_of "$kind")" "$facets" "$kind" ;;
    esac
  done
}
# counted KIND FACETS DRAWN LATER: "last largest" bytes the check counts on.
counted() {
  local side last largest points triangles
  if [ "$1" = surface ]; then
    side=$(surface_side "$2")
    last=$("$estimate" $((side * side)) $((2 * (side - 1) * (side - 1))) 0 "$3" "$4")
    echo "$last $last"
    return
  fi
  read -r last largest points triangles < <("$estimate" --file "$(file_of "$1")" "$3" "$4")
  echo "$last $largest"
}
mebibytes() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }
# off_by COUNTED GROWN: true when the check counts on less than 0.8 or more than 1.25 times it.
off_by() { awk -v r="$(ratio "$1" "$2")" 'BEGIN { exit !(r < 0.8 || r > 1.25) }'; }
ratio() { awk -v c="$1" -v g="$2" 'BEGIN { printf "%.2f", (g > 0 ? c / g : 0) }'; }

failed=0
measure_kinds() {
  local facets kind mode way type args set base top later drawn last largest grown after
  printf '%-9s %9s %4s %-6s %9s %9s %9s %7s %14s\n' kind facets mode way "peak MiB" model counted ratio "after reading"
  for facets in "${sizes[@]}"; do
    write_models "$facets"
    for kind in $kinds; do
      for mode in $modes; do
        for way in $ways; do
          type=4; args=("$(file_of "$kind")")
          [ "$kind" = surface ] && { type=3; args=(); }
          set=(); [ "$way" != window ] && set=(--set "DisplayType=$mode" --set "ModelType=$type")
          settings 1 "" "$mode"
          base=$(peak "$way" "${set[@]/ModelType=$type/ModelType=1}")
          settings "$type" "${args[0]:-}" "$mode"
          top=$(peak "$way" "${set[@]}" "${args[@]}")
          later=0; [ "$way" = window ] && later=1
          drawn=$mode; [ "$way" = info ] && drawn=0  # --info draws no frame
          read -r last largest < <(counted "$kind" "$facets" "$drawn" "$later")
          grown=$(( (top - base) * 1024 ))
          after=""
          ((largest > last)) && after="$((last >> 20))=$(ratio "$last" "$grown")"
          printf '%-9s %9d %4d %-6s %9d %9s %9d %7s %14s\n' "$kind" "$facets" "$mode" "$way" "$((top / 1024))" \
            "$(mebibytes "$grown")" "$((largest >> 20))" "$(ratio "$largest" "$grown")" "$after"
          off_by "$largest" "$grown" && failed=1
        done
      done
    done
  done
}

# status_kb KEY: a figure of the program's /proc status in kB.
status_kb() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$app_pid/status"; }

# The window shows FIRST (a model file) in MODE; SECOND is opened in its place. Sets before
# (the resident kB with the first shown), top (the peak kB of the replacement) and last (what
# the check counts on for the second while the first is shown).
replace_once() {
  local first=$1 second=$2 mode=$3 rss
  settings 4 "$first" "$mode"
  (cd "$work" && exec env VELTRA_STATE_FILE="$state" taskset -c "$cores" ./veltra \
     >"$work/veltra.log" 2>&1) &
  app_pid=$!
  window=""
  wait_for 30 'window=$(xdotool search --name "^Veltra - 3D" 2>/dev/null | head -n 1); [ -n "$window" ]'
  wait_for 300 'read_state && [ "$model_file" = "$first" ] && ((complete && !busy && frames > 0))' ||
    { echo "FAIL: $first was not shown"; exit 1; }
  # Settled: the resident memory within a megabyte for two seconds.
  before=$(status_kb VmRSS)
  for _ in $(seq 60); do
    sleep 2
    rss=$(status_kb VmRSS)
    ((rss - before < 1024 && before - rss < 1024)) && break
    before=$rss
  done
  echo 5 > "/proc/$app_pid/clear_refs"  # VmHWM from here on
  open_model "$second" 300 || { echo "FAIL: $second did not replace $first"; exit 1; }
  wait_for 60 'read_state && [ "$model_file" = "$second" ] && ((complete && !busy))' || true
  sleep 2
  top=$(status_kb VmHWM)
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  read -r _ last _ _ < <("$estimate" --file "$second" "$mode" 1 "$first")
}

measure_replacements() {
  local facets=${sizes[-1]} mode second grown
  command -v xdotool >/dev/null || { echo "needs xdotool (scripts/install-deps.sh)"; exit 1; }
  # shellcheck source=soak_state.sh
  source "$root/scripts/soak_state.sh"
  kinds="stlb tov ply obj"
  write_models "$facets"
  cp "$work/m.stlb" "$work/m2.stlb"
  printf '\n%-26s %4s %12s %9s %9s %9s %7s\n' "replacing m.stlb $facets by" mode "shown MiB" "peak MiB" grown counted ratio
  for mode in $modes; do
    for second in m2.stlb m.tov m.ply m.obj; do
      replace_once "$work/m.stlb" "$work/$second" "$mode"
      grown=$(( (top - before) * 1024 ))
      printf '%-26s %4d %12d %9d %9s %9d %7s\n' "$second" "$mode" $((before / 1024)) $((top / 1024)) \
        "$(mebibytes "$grown")" $((last >> 20)) "$(ratio "$last" "$grown")"
      off_by "$last" "$grown" && failed=1
    done
  done
}

measure_kinds
[ -n "${VELTRA_PEAK_REPLACE:-}" ] && measure_replacements
[ "$failed" = 0 ] || { echo "FAIL: the check is more than 1.25 times off what a model takes"; exit 1; }
echo "the check is within 1.25 times what every model takes"
