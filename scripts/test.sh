#!/usr/bin/env bash
# Sets up a fresh machine, builds Vexa with its tests and runs them all:
# every database test on SQLite and again on a private PostgreSQL cluster
# that lives in a temporary folder for the length of the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXA_BUILD_DIR:-$root/build}
bash "$root/scripts/install.sh"
bash "$root/scripts/build.sh"

pgdir=$(mktemp -d /tmp/vexa-pg.XXXXXX)
chmod 755 "$pgdir"
trap 'bash "$root/scripts/pgcluster.sh" stop "$pgdir"; rm -rf "$pgdir"' EXIT
port=$(( 20000 + RANDOM % 20000 ))
bash "$root/scripts/pgcluster.sh" start "$pgdir" "$port"

export VEXA_TEST_PGHOST=127.0.0.1 VEXA_TEST_PGPORT=$port VEXA_TEST_PGUSER=vexa
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
