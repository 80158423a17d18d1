#!/usr/bin/env bash
# Runs the Xvfb smoke test many times in several copies at once, optionally while other X
# servers start and stop all the time (some on the low display numbers, some scanning for a
# free one with -displayfd), and prints the outcome of every run.
#   scripts/smoke_stress.sh [copies] [runs] [--busy]      (defaults: 8 copies, 50 runs each)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
copies=${1:-8}
runs=${2:-50}
busy=${3:-}
program="$root/build/src/qt/veltra"
[ -x "$program" ] || { echo "build first: $program is missing"; exit 1; }
out=$(mktemp -d)
other=""
if [ "$busy" = "--busy" ]; then
  (
    trap 'kill $(jobs -p) 2>/dev/null; exit 0' TERM
    while true; do
      for n in $(seq 0 8); do
        Xvfb ":$n" -nolisten tcp >/dev/null 2>&1 &
        Xvfb -displayfd 1 -nolisten tcp >/dev/null 2>&1 &
      done
      sleep 0.3
      kill $(jobs -p) 2>/dev/null
      wait 2>/dev/null
    done
  ) &
  other=$!
fi
for c in $(seq "$copies"); do
  (
    for r in $(seq "$runs"); do
      if "$root/tests/qt/smoke_test.sh" "$program" >"$out/log.$c.$r" 2>&1; then
        echo -n . >>"$out/copy.$c"
      else
        echo -n "F($r)" >>"$out/copy.$c"
      fi
    done
  ) &
done
wait $(jobs -p | grep -v "^${other:-none}$") 2>/dev/null
[ -n "$other" ] && kill "$other" 2>/dev/null
for c in $(seq "$copies"); do echo "copy $c: $(cat "$out/copy.$c")"; done
failed=$(cat "$out"/copy.* | grep -o F | wc -l)
echo "$((copies * runs - failed)) passed, $failed failed; logs in $out"
[ "$failed" -eq 0 ]
