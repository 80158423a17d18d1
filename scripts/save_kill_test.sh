#!/usr/bin/env bash
# Kills saves of a large "equations.txt" at random moments and checks what each kill left:
# the file must be the old or the new one whole, and once the program has started again
# nothing may lie beside it.
#   scripts/save_kill_test.sh [kills, default 200] [records, default 20000 (about 9 MB)]
# The process killed is tests/equations/save_equations_driver (built with the tests), which
# starts as the program does (LoadEquations) and then runs the program's own SaveEquations in
# a loop, alternating two lists. Each round is done twice: with the unnamed temporary file
# the system gives, and as on a file system without one (a named temporary).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRA_BUILD_DIR:-$root/build}
kills=${1:-200}
records=${2:-20000}
driver=$build/tests/equations/save_equations_driver
[ -x "$driver" ] || "$root/scripts/build.sh" >/dev/null
folder=$(mktemp -d "${TMPDIR:-/tmp}/veltra-kills-XXXXXX")
trap 'rm -rf "$folder"' EXIT
"$driver" prepare "$folder" "$records"
echo "equations.txt of $(stat -c %s "$folder/work/equations.txt") bytes, $records records"

status=0
for mode in unnamed named; do
  declare -A seen=([a]=0 [b]=0 [mixed]=0)
  left=0 remaining=0
  for ((i = 1; i <= kills; i++)); do
    "$driver" save "$folder" $([ "$mode" = named ] && echo named) &
    pid=$!
    # anywhere from the start-up load to several saves in
    sleep "0.$(printf '%03d' $((RANDOM % 400 + 20)))"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    if ! result=$("$driver" check "$folder"); then status=1; echo "kill $i ($mode): $result"; fi
    whole=${result#whole=}; whole=${whole%% *}
    seen[$whole]=$((seen[$whole] + 1))
    before=${result#*leftovers=}; before=${before%% *}
    after=${result##*after-start=}
    [ "$before" -gt 0 ] && left=$((left + 1))
    [ "$after" -gt 0 ] && remaining=$((remaining + 1))
  done
  echo "$mode temporary: $kills kills; old or new whole: $((seen[a] + seen[b])) (a ${seen[a]}, b ${seen[b]}), mixed: ${seen[mixed]}; a temporary beside the file: $left; left after the next start: $remaining"
done
exit $status
