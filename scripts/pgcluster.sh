#!/usr/bin/env bash
# pgcluster.sh start DIR PORT | stop DIR | run COMMAND [ARG...]
# A private PostgreSQL cluster for the tests, on 127.0.0.1 only, data in DIR:
# trust login for user "vexa", and a password login for user "vexa_sifreli"
# (password "dogru-sifre") so that tests can fail a login for real. "start"
# on a DIR that holds a cluster already starts that one again. Runs the
# server as "postgres" when started as root, since the server refuses to run
# as root. "run" starts a cluster in a temporary folder (in memory when there
# is room) on a free port, runs the command with VEXA_TEST_PGHOST,
# VEXA_TEST_PGPORT and VEXA_TEST_PGUSER naming it, and stops it afterwards,
# also when the command fails.
set -euo pipefail
pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
cmd=$1
as_owner() {
  if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi
}
case $cmd in
  run)
    shift
    # In memory when the machine has room for it (2 GB): the tests' copies
    # and drops of firm databases then wait on no disk.
    base=/tmp
    if [[ -w /dev/shm ]] && (( $(df --output=avail -k /dev/shm | tail -1) > 2 * 1024 * 1024 )); then
      base=/dev/shm
    fi
    dir=$(mktemp -d "$base/vexa-pg.XXXXXX")
    chmod 755 "$dir"
    trap 'bash "$0" stop "$dir"; rm -rf "$dir"' EXIT
    # A random port may be taken: try a few.
    for attempt in 1 2 3 4 5; do
      port=$(( 20000 + RANDOM % 20000 ))
      if bash "$0" start "$dir" "$port" 2>/dev/null; then break; fi
      bash "$0" stop "$dir"
      rm -rf "$dir/data"
      [[ $attempt -eq 5 ]] && { echo "no PostgreSQL test cluster could be started" >&2; exit 1; }
    done
    export VEXA_TEST_PGHOST=127.0.0.1 VEXA_TEST_PGPORT=$port VEXA_TEST_PGUSER=vexa
    "$@"
    ;;
  start)
    dir=$2 port=$3
    mkdir -p "$dir"
    [[ $(id -u) -eq 0 ]] && chown postgres "$dir"
    fresh=false
    if [[ ! -d "$dir/data" ]]; then
      fresh=true
      as_owner "$pgbin/initdb" -D "$dir/data" -U vexa --auth=trust -E UTF8 --locale=C >"$dir/initdb.log"
      hba="$dir/data/pg_hba.conf"
      { echo "host all vexa_sifreli 127.0.0.1/32 scram-sha-256"; cat "$hba"; } >"$hba.new"
      mv "$hba.new" "$hba"
      [[ $(id -u) -eq 0 ]] && chown postgres "$hba"
    fi
    # The server keeps the firm's time zone, as the tests do: GETDATE is
    # the wall clock of a server in Turkey.
    as_owner "$pgbin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c max_connections=200 -c fsync=off \
          -c synchronous_commit=off -c full_page_writes=off -c timezone=Europe/Istanbul" start >/dev/null
    if $fresh; then
      "$pgbin/psql" -q -h 127.0.0.1 -p "$port" -U vexa -d postgres \
        -c "CREATE ROLE vexa_sifreli LOGIN PASSWORD 'dogru-sifre'" >/dev/null
    fi
    ;;
  stop)
    dir=$2
    [[ -d "$dir/data" ]] && as_owner "$pgbin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
    ;;
esac
