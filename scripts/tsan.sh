#!/usr/bin/env bash
# Builds the libraries, the program and the test programs that run threads with
# ThreadSanitizer (clang, into build-tsan/) and runs them: every test of the model, pipeline,
# sources, equations and app libraries (the worker pool, chunks that throw, forced worker
# counts, readers and surfaces on threads, their cancellation, the exchange formats' reading
# child forked from threaded tests, the background build, the headless uses), the window's
# background builds on Qt's offscreen platform, and the real program's headless renders with
# every laboratory switch in every display mode. Any report fails the run. Qt's own libraries
# are not instrumented; scripts/tsan-suppressions.txt keeps out what their threads do, naming
# those libraries and nothing else.
#   scripts/tsan.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRA_TSAN_BUILD_DIR:-$root/build-tsan}
jobs=$(nproc)
if [ ! -f "$build/build.ninja" ]; then
  # The test programs' own code at -O0: it compiles in under half the time of -O1 with
  # ThreadSanitizer, and the threads it checks run in the libraries, built at -O1.
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DVELTRA_TEST_OPTIMIZE=-O0 -DVELTRA_TSAN=ON -DVELTRA_BUILD_BENCH=OFF \
    -DVELTRA_WERROR=ON >/dev/null
fi
programs=(test_model test_pipeline test_sources test_formats test_equations test_app)
cmake --build "$build" --parallel "$jobs" --target "${programs[@]}" test_qt veltra
# The tests whose work runs on threads, by program: ThreadSanitizer makes every test several
# times slower, and the rest run one thread.
declare -A filters=(
  [test_model]='FreshMemory.*:WorkShare.*:LaterParts.*:BuildProtocol.*:TriangleExtents.*:ModelListing.*:ScaleToFit.*:*Chunk*'
  [test_pipeline]='WorkerPool.*:KeptCoordinates.*:PointWeld.*:*PointsFrame*:ParallelChunks.*:DepthTest.FramesCutForSeveralWorkers*:PackedSort.*:*DragFrame*:Pipeline.*Later*:Pipeline.DrawPoints*'
  [test_sources]='ReadWholeFile.*:*ReadProgress*:*StlMend*:*PiecesAndPlainReading*:EndfacetCount.*'
  [test_formats]='ImportChild.*:*ChildFailures*:ExchangeFile.AStopAsked*'
  [test_equations]='EquationModel.*:*SurfaceProgress*'
  [test_app]='*StoppedBuild*:AppTest.*Build*:*Headless*:LaterPartsTest.*:*Stage*:*Laborator*'
)

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/scripts/tsan-suppressions.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$SECONDS
tests=0
# Each test program runs its tests in a few shards at once, as ctest would.
run_program() {
  local program=$1 shards=$jobs pids=() k
  for ((k = 0; k < shards; k++)); do
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$k "$build/tests/${program#test_}/$program" \
      --gtest_filter="${filters[$program]}" --gtest_brief=1 >"$work/$program.$k.log" 2>&1 &
    pids+=($!)
  done
  for ((k = 0; k < shards; k++)); do
    if ! wait "${pids[$k]}"; then
      cat "$work/$program.$k.log"
      echo "FAIL: $program (shard $k) under ThreadSanitizer"
      exit 1
    fi
  done
  tests=$((tests + $(cat "$work/$program".*.log | awk '/^\[  PASSED  \]/ { n += $4 } END { print n + 0 }')))
}
for program in "${programs[@]}"; do
  echo "== $program ($((SECONDS - start)) s)"
  run_program "$program"
done
echo "== test_qt: the window's background builds"
# Qt's own event dispatcher rather than GLib's (QT_NO_GLIB): GLib is not instrumented either,
# and what its allocator does for Qt's threads would be reported against it.
(cd "$work" && QT_NO_GLIB=1 QT_QPA_PLATFORM=offscreen "$build/tests/qt/test_qt" --gtest_filter='BackgroundBuildTest.*' \
  --gtest_brief=1 >"$work/qt.log" 2>&1) || { cat "$work/qt.log"; echo "FAIL: test_qt under ThreadSanitizer"; exit 1; }

echo "== the program's headless renders with every laboratory switch"
printf 'x*y/20\r\nsaddle\r\n 30 -30  0.5\r\n 30 -30  0.5\r\n----\r\n' > "$work/equations.txt"
renders=0
# The laboratory's switches are the settings keys of kLabKeys.
all=$(sed -n '/kLabKeys{{/,/}};/s/.*{"\([A-Za-z]*\)".*/\1=1/p' "$root/src/settings/settings_map.cpp" | tr '\n' ' ')
[ -n "$all" ] || { echo "FAIL: no laboratory switch found in src/settings/settings_map.cpp"; exit 1; }
render() {
  local set=() s
  for s in "$@"; do set+=(--set "$s"); done
  (cd "$work" && "$build/src/qt/veltra" --render "$work/out.png" "${set[@]}" >"$work/render.log" 2>&1) ||
    { cat "$work/render.log"; echo "FAIL: veltra --render ${set[*]} under ThreadSanitizer"; exit 1; }
  renders=$((renders + 1))
}
# Every switch on in every display mode of the sphere and the surface, and each switch alone.
for model in 2 3; do
  for display in 1 2 3; do
    # shellcheck disable=SC2086
    render "ModelType=$model" "DisplayType=$display" $all
  done
done
for switch in $all; do render ModelType=3 DisplayType=3 "$switch"; done
echo "ThreadSanitizer: no report in $((SECONDS - start)) s ($tests tests of the libraries, the window's background builds, $renders renders)"
