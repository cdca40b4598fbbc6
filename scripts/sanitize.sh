#!/usr/bin/env bash
# Builds Vexa and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ (or $VEXA_BUILD_DIR) and runs every test as scripts/test.sh
# does, on SQLite and on a private PostgreSQL cluster. A memory error, a leak
# of ours or undefined behaviour fails the test that met it. Arguments go to
# ctest: `bash scripts/sanitize.sh -R Grid`. VEXA_JOBS=N builds and runs N at
# once (default: one a core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXA_BUILD_DIR:-$root/build-asan}
bash "$root/scripts/install.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXA_SANITIZE=ON >/dev/null
cmake --build "$build" -j"${VEXA_JOBS:-$(nproc)}"

export QT_QPA_PLATFORM=offscreen
# Leak checking stays on and nothing is suppressed: Qt, libpq and SQLite leave
# no leak behind in these tests, so any leak reported is ours.
# Dynamic TLS goes untracked (intercept_tls_get_addr=0): the leak check
# finds it through the threads' static TLS, which points at it. Tracked, the
# TLS of a library a served test loads after its fork (the JPEG reader's)
# now and then reached the check as a range that is not there, and the check
# crashed at exit.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1
cd "$build"
bash "$root/scripts/pgcluster.sh" run ctest --output-on-failure -j"${VEXA_JOBS:-$(nproc)}" "$@"
