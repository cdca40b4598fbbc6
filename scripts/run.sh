#!/usr/bin/env bash
# Sets up a fresh machine, builds the program alone (not the tests) and starts
# it on the embedded default (a demo firm in SQLite, created on first start).
# It needs a display; on a machine without one: xvfb-run bash scripts/run.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install.sh"
echo "Building the program (a first build compiles about 570 files; README.md says how long it takes)"
bash "$root/scripts/build.sh" vexa
exec "${VEXA_BUILD_DIR:-$root/build}/app/vexa" "$@"
