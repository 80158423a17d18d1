#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs it; any report fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-asan
# -O1 with line tables only: the usual optimisation for ASan, and it compiles the test suite
# in well under two thirds of the time of -O2 -g, while reports still name file and line.
# The test programs' own code at -O0 (the sanitizers see every access there as written).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DVELTRA_TEST_OPTIMIZE=-O0 \
  -DVELTRA_SANITIZE=ON -DVELTRA_BUILD_BENCH=OFF -DVELTRA_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
# No strict_string_checks: libxkbcommon, under the Qt tests, passes strndup a bounded buffer
# without a terminating zero, which is correct use that the strict check reports.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt
cd "$build"
ctest --output-on-failure --parallel "$(nproc)"
