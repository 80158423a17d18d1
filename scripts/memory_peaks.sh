#!/usr/bin/env bash
# The memory check against the memory a model really takes: for every model kind (binary STL,
# text STL as .stla and as .stl, TOV, an equation surface) and size class, the real program's
# peak resident memory above that of the same run with the cube, in the window (to the moment
# the panel has the whole model data, VELTRA_QUIT_ONCE_MODEL_SHOWN), for --render and for --info,
# beside what the check counts on (bench/model_estimate). Fails when, in the window, the check
# counts on less than 0.8 times the peak or on more than 1.25 times it.
#   scripts/memory_peaks.sh [FACETS...]     default 100000 500000 2000000
# Environment: VELTRA_BUILD_DIR (build/), VELTRA_PEAK_MODES (display modes, default "3"),
# VELTRA_PEAK_CORES (taskset cores, default 4-14).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRA_BUILD_DIR:-$root/build}
program=$build/src/qt/veltra
writer=$build/bench/write_torus_stl
estimate=$build/bench/model_estimate
cores=${VELTRA_PEAK_CORES:-4-14}
modes=${VELTRA_PEAK_MODES:-3}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 500000 2000000)
for f in "$program" "$writer" "$estimate"; do [ -x "$f" ] || { echo "build first (./test): $f"; exit 1; }; done
for tool in Xvfb /usr/bin/time; do command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps.sh)"; exit 1; }; done

work=$(mktemp -d)
xpid=""
cleanup() { [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$work"; }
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

# settings MODELTYPE FILE DISPLAYTYPE: the stored options the window starts from.
settings() {
  printf '[All]\r\nModelType=%s\r\nCurrentFileName=%s\r\nDisplayType=%s\r\nPowerOn=0\r\nCurrentEquationIndex=0\r\n' \
    "$1" "$2" "$3" > "$work/veltra.ini"
}
# peak WAY ARGS...: peak resident kilobytes of one run: window, render or info.
peak() {
  local way=$1
  shift
  case $way in
    window) (cd "$work" && env DISPLAY=":$display" VELTRA_QUIT_ONCE_MODEL_SHOWN=1 \
               taskset -c "$cores" /usr/bin/time -f '%M' -o "$work/peak" ./veltra "$@" >/dev/null 2>&1) ;;
    render) (cd "$work" && taskset -c "$cores" /usr/bin/time -f '%M' -o "$work/peak" \
               ./veltra --render "$work/out.png" "$@" >/dev/null 2>&1) ;;
    info) (cd "$work" && taskset -c "$cores" /usr/bin/time -f '%M' -o "$work/peak" \
             ./veltra --info "$@" >/dev/null 2>&1) ;;
  esac
  tail -1 "$work/peak"
}
# A grid of about FACETS / 2 points: columns = rows = the root of it.
surface_side() { awk -v f="$1" 'BEGIN { printf "%d", sqrt(f / 2) + 1 }'; }
write_surface() {
  local side=$1
  printf 'sin(x/40)*cos(y/40)*60\r\nmeasured surface\r\n %d  0  1\r\n %d  0  1\r\n----\r\n' \
    "$((side - 1))" "$((side - 1))" > "$work/equations.txt"
}

failed=0
printf '%-9s %9s %4s %-6s %9s %9s %9s %7s\n' kind facets mode way "peak MiB" "model" "counted" ratio
for facets in "${sizes[@]}"; do
  "$writer" "$work/m.stlb" "$facets" stlb
  "$writer" "$work/m.stla" "$facets" stla
  ln -sf m.stla "$work/m.stl"
  "$writer" "$work/m.tov" "$facets" tov
  side=$(surface_side "$facets")
  write_surface "$side"
  for kind in stlb stla stl-text tov surface; do
    file=$work/m.${kind%-text}
    held=0
    case $kind in
      stlb) points=$((3 * facets)); triangles=$facets ;;
      stla|stl-text) points=$((3 * facets)); triangles=$facets; held=$(($(stat -L -c %s "$file") + 1)) ;;
      tov) points=$(sed -n '2p' "$file" | cut -d' ' -f1); triangles=$facets; held=$(($(stat -c %s "$file") + 1)) ;;
      surface) points=$((side * side)); triangles=$((2 * (side - 1) * (side - 1))) ;;
    esac
    for mode in $modes; do
      for way in window render info; do
        type=4; args=("$file")
        [ "$kind" = surface ] && { type=3; args=(); }
        set=(); [ "$way" != window ] && set=(--set "DisplayType=$mode" --set "ModelType=$type")
        settings 1 "" "$mode"
        base=$(peak "$way" "${set[@]/ModelType=$type/ModelType=1}")
        settings "$type" "$file" "$mode"
        top=$(peak "$way" "${set[@]}" "${args[@]}")
        later=0; [ "$way" = window ] && later=1
        drawn=$mode; [ "$way" = info ] && drawn=0  # --info draws no frame
        counted=$("$estimate" "$points" "$triangles" "$held" "$drawn" "$later")
        grown=$(( (top - base) * 1024 ))
        ratio=$(awk -v c="$counted" -v g="$grown" 'BEGIN { printf "%.2f", (g > 0 ? c / g : 0) }')
        printf '%-9s %9d %4d %-6s %9d %9d %9d %7s\n' "$kind" "$facets" "$mode" "$way" "$((top / 1024))" \
          "$((grown >> 20))" "$((counted >> 20))" "$ratio"
        if [ "$way" = window ] && awk -v r="$ratio" 'BEGIN { exit !(r < 0.8 || r > 1.25) }'; then
          failed=1
        fi
      done
    done
  done
done
[ "$failed" = 0 ] || { echo "FAIL: in the window the check is more than 1.25 times off what a model takes"; exit 1; }
echo "in the window the check is within 1.25 times what every model takes"
