#!/usr/bin/env bash
# Configures (once) and builds into build/; later runs rebuild only what changed.
#   build.sh program   the program alone (configured without tests and benchmarks when the
#                      build folder is new, so their libraries need not be installed)
#   build.sh           everything: the program, the tests and the benchmarks
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRA_BUILD_DIR:-$root/build}
mode=${1:-all}
cached() { sed -n "s/^$1:BOOL=//p" "$build/CMakeCache.txt" 2>/dev/null; }
if [ "$mode" = program ]; then
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVELTRA_BUILD_TESTS=OFF -DVELTRA_BUILD_BENCH=OFF ${VELTRA_CMAKE_ARGS:-}
  fi
  cmake --build "$build" --parallel "$(nproc)" --target veltra
  exit 0
fi
if [ ! -f "$build/build.ninja" ] || [ "$(cached VELTRA_BUILD_TESTS)" = OFF ] ||
   [ "$(cached VELTRA_BUILD_BENCH)" = OFF ] || [ -n "${VELTRA_CMAKE_ARGS:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVELTRA_BUILD_TESTS=ON -DVELTRA_BUILD_BENCH=ON ${VELTRA_CMAKE_ARGS:-}
fi
cmake --build "$build" --parallel "$(nproc)"
