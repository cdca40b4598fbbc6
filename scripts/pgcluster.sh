#!/usr/bin/env bash
# pgcluster.sh start DIR PORT | stop DIR
# A private PostgreSQL cluster for the tests: trust login for user "vexa" on
# 127.0.0.1 only, data in DIR. Runs the server as "postgres" when started as
# root, since the server refuses to run as root.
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
    as_owner "$pgbin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c max_connections=200 -c fsync=off \
          -c synchronous_commit=off -c full_page_writes=off" start >/dev/null
    ;;
  stop)
    [[ -d "$dir/data" ]] && as_owner "$pgbin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
    ;;
esac
