#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a bounded time
# on its seed corpus: scripts/fuzz.sh [seconds per target, default 30]. Any crash, leak,
# timeout or memory excess fails the run; what a run finds is left in build-fuzz/findings/.
# fuzz_exchange reads every exchange format; what assimp reads goes through a child process:
# the library's own faults (a crash inside its GLB reader, glTF files it never finishes) end
# the child and are messages, not findings; a fault of the program's own code is. The child's
# memory limit (192 MiB with a sanitizer's 512 MiB of room above it) sits below this target's
# malloc limit, so that the child's runaway allocations are told by the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build=$root/build-fuzz
CXX=clang++ CC=clang cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DVELTRA_BUILD_FUZZ=ON -DVELTRA_BUILD_QT=OFF -DVELTRA_BUILD_TESTS=OFF -DVELTRA_BUILD_BENCH=OFF >/dev/null
targets=(fuzz_stl_text fuzz_stl_binary fuzz_stl fuzz_tov fuzz_exchange fuzz_ply fuzz_obj fuzz_prechecks
         fuzz_equation_file fuzz_settings fuzz_evaluator)
# Only the targets and the libraries they link: the application's libraries are not fuzzed.
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
mkdir -p "$build/findings"
# The leaks of system libraries that the sanitizer suite also leaves aside (assimp's among them).
export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt
status=0
pids=()
for target in "${targets[@]}"; do
  work=$build/corpus/$target
  mkdir -p "$work"
  cp -n "$root/fuzz/corpus/$target"/* "$work"/ 2>/dev/null || true
  malloc=256
  [ "$target" = fuzz_exchange ] && malloc=1024
  ( cd "$build/findings" &&
    "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb="$malloc" \
      -timeout=10 -print_final_stats=1 "$work" > "$build/findings/$target.log" 2>&1 ) &
  pids+=("$!:$target")
done
for entry in "${pids[@]}"; do
  pid=${entry%%:*}; target=${entry#*:}
  if wait "$pid"; then
    echo "fuzz $target: ok ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/findings/$target.log" | grep -o '[0-9]*$') runs)"
  else
    echo "fuzz $target: FAILED, see $build/findings/$target.log"; tail -n 40 "$build/findings/$target.log"; status=1
  fi
done
exit $status
