#!/usr/bin/env bash
# Sets up a fresh machine, builds Vexa and starts it on the embedded default
# (a demo firm in SQLite, created on first start).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install.sh"
bash "$root/scripts/build.sh"
exec "${VEXA_BUILD_DIR:-$root/build}/app/vexa" "$@"
