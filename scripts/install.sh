#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Vexa needs.
# Idempotent; run as root (or through sudo).
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config mold
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev
  libsqlite3-dev sqlite3
  libsodium-dev
  libcurl4-openssl-dev libssl-dev libpugixml-dev libzip-dev openssl cups-client
  qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
  postgresql-15 postgresql-contrib libpq-dev
  postgresql-client cron
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth jq python3
  libxlsxwriter-dev libzint-dev poppler-utils unzip fonts-dejavu-core fonts-liberation2
  libboost-dev libfreexl-dev
  libxml2-dev libsaxonhe-java default-jre-headless
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Backups: pg_dump and pg_restore of a PostgreSQL firm come from
# postgresql-client; a scheduled backup is a line in the user's crontab,
# written with cron's crontab command and run by its daemon.

# PostgreSQL's Turkish text rules come from ICU inside the server (databases are
# created with LOCALE_PROVIDER icu, ICU_LOCALE 'tr-TR') and from the citext
# extension of postgresql-contrib: no operating-system locale is needed.
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[[ -x "$pgbin/initdb" ]] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }
