#!/usr/bin/env bash
# Builds Vexa and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ (or $VEXA_BUILD_DIR) and runs every test as scripts/test.sh
# does, on SQLite and on a private PostgreSQL cluster. A memory error, a leak
# of ours or undefined behaviour fails the test that met it. Arguments go to
# ctest: `bash scripts/sanitize.sh -R Grid`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXA_BUILD_DIR:-$root/build-asan}
bash "$root/scripts/install.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXA_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
# Leak checking stays on and nothing is suppressed: Qt, libpq and SQLite leave
# no leak behind in these tests, so any leak reported is ours.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1
cd "$build"
bash "$root/scripts/pgcluster.sh" run ctest --output-on-failure -j"$(nproc)" "$@"
