#!/usr/bin/env bash
# Configures (once) and builds into build/; later runs rebuild only what changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRA_BUILD_DIR:-$root/build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release ${VELTRA_CMAKE_ARGS:-}
fi
cmake --build "$build" --parallel "$(nproc)"
