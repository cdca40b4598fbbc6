#!/usr/bin/env bash
# pgcluster.sh start DIR PORT | stop DIR
# A private PostgreSQL cluster for the tests, on 127.0.0.1 only, data in DIR:
# trust login for user "vexa", and a password login for user "vexa_sifreli"
# (password "dogru-sifre") so that tests can fail a login for real. Runs the
# server as "postgres" when started as root, since the server refuses to run
# as root.
set -euo pipefail
pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
cmd=$1 dir=$2
as_owner() {
  if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi
}
case $cmd in
  start)
    port=$3
    mkdir -p "$dir"
    [[ $(id -u) -eq 0 ]] && chown postgres "$dir"
    as_owner "$pgbin/initdb" -D "$dir/data" -U vexa --auth=trust -E UTF8 --locale=C >"$dir/initdb.log"
    hba="$dir/data/pg_hba.conf"
    { echo "host all vexa_sifreli 127.0.0.1/32 scram-sha-256"; cat "$hba"; } >"$hba.new"
    mv "$hba.new" "$hba"
    [[ $(id -u) -eq 0 ]] && chown postgres "$hba"
    as_owner "$pgbin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c max_connections=200 -c fsync=off \
          -c synchronous_commit=off -c full_page_writes=off" start >/dev/null
    "$pgbin/psql" -q -h 127.0.0.1 -p "$port" -U vexa -d postgres \
      -c "CREATE ROLE vexa_sifreli LOGIN PASSWORD 'dogru-sifre'" >/dev/null
    ;;
  stop)
    [[ -d "$dir/data" ]] && as_owner "$pgbin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
    ;;
esac
