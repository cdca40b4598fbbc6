#!/usr/bin/env bash
# Sets up a fresh machine, builds Vexa with its tests and runs them all:
# every database test on SQLite and again on a private PostgreSQL cluster
# that lives in a temporary folder for the length of the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXA_BUILD_DIR:-$root/build}
bash "$root/scripts/install.sh"
bash "$root/scripts/build.sh"

export QT_QPA_PLATFORM=offscreen
cd "$build"
bash "$root/scripts/pgcluster.sh" run ctest --output-on-failure -j"$(nproc)" "$@"
