#!/usr/bin/env bash
# Start-up of the real program (as ./run or ./test build it) with a 1,000,000-facet binary STL
# as the stored model, to the first frame showing it: wall time and peak resident memory,
# the median of several runs under a virtual X server. Then the same to the moment the
# information panel has the whole model data, which follows the first frame.
#   bench/startup.sh [runs] [cores]      e.g. bench/startup.sh 5 0,1
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
cores=${2:-0,1}
program=$root/build/src/qt/veltra
writer=$root/build/bench/write_torus_stl
for f in "$program" "$writer"; do [ -x "$f" ] || { echo "build first (./test): $f"; exit 1; }; done
for tool in Xvfb /usr/bin/time; do command -v "$tool" >/dev/null || { echo "needs $tool"; exit 1; }; done
work=$(mktemp -d)
cleanup() { [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
"$writer" "$work/torus.stlb"
cp "$program" "$work/veltra"
for display in $(seq 140 199); do
  [ -e "/tmp/.X$display-lock" ] && continue
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  sleep 0.5
  kill -0 "$xpid" 2>/dev/null && break
  xpid=
done
[ -n "${xpid:-}" ] || { echo "no free X display"; exit 1; }
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
# measure QUIT_VARIABLE WHAT: runs the program until the variable makes it end.
measure() {
  local times=() peaks=()
  for ((i = 0; i < runs; i++)); do
    printf '[All]\r\nModelType=4\r\nCurrentFileName=%s\r\nPowerOn=0\r\n' "$work/torus.stlb" > "$work/veltra.ini"
    sync
    env DISPLAY=":$display" "$1=1" \
      taskset -c "$cores" /usr/bin/time -f '%e %M' -o "$work/time.txt" "$work/veltra" >/dev/null 2>&1
    read -r seconds kilobytes < "$work/time.txt"
    times+=("$seconds"); peaks+=("$kilobytes")
    echo "run $((i + 1)): ${seconds} s to $2, peak resident $((kilobytes / 1024)) MB"
  done
  echo "median of $runs on cores $cores: $(median "${times[@]}") s, peak resident $(( $(median "${peaks[@]}") / 1024 )) MB ($2)"
}
measure VELTRA_QUIT_AFTER_FIRST_FRAME "the first frame"
measure VELTRA_QUIT_ONCE_MODEL_SHOWN "the whole model data in the panel"
