#!/usr/bin/env bash
# Configures and builds Vexa into build/ (or $VEXA_BUILD_DIR): every target,
# or only the targets named as arguments (e.g. `build.sh vexa`).
# VEXA_DEBUG_INFO=OFF builds without debug information (a machine that only tests).
# VEXA_JOBS=N runs N compiler jobs at once (default: one a core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXA_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${VEXA_BUILD_TYPE:-RelWithDebInfo} \
  -DVEXA_DEBUG_INFO=${VEXA_DEBUG_INFO:-ON} >/dev/null
cmake --build "$build" -j"${VEXA_JOBS:-$(nproc)}" ${1:+--target "$@"}
