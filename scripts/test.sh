#!/usr/bin/env bash
# test.sh [--times] [CTEST ARGUMENTS...]
# Sets up a fresh machine, builds Vexa with its tests and runs them all:
# every database test on SQLite and again on a private PostgreSQL cluster
# that lives in a temporary folder for the length of the run.
# --times reports where the run's time went afterwards: wall and summed
# test time per backend, the 20 slowest tests, and the share of the summed
# time spent creating and dropping the tests' firm databases.
# VEXA_JOBS=N builds and runs N at once (default: one a core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXA_BUILD_DIR:-$root/build}
times=false
if [[ ${1:-} == --times ]]; then
  times=true
  shift
fi
bash "$root/scripts/install.sh"
bash "$root/scripts/build.sh"

export QT_QPA_PLATFORM=offscreen
cd "$build"
if ! $times; then
  exec bash "$root/scripts/pgcluster.sh" run ctest --output-on-failure -j"${VEXA_JOBS:-$(nproc)}" "$@"
fi

export VEXA_TEST_TIMES=$build/Testing/firm-times.tsv
mkdir -p "$build/Testing"
rm -f "$VEXA_TEST_TIMES"
started=$(date +%s%N)
status=0
bash "$root/scripts/pgcluster.sh" run ctest --output-on-failure -j"${VEXA_JOBS:-$(nproc)}" "$@" || status=$?
wall_ms=$(( ($(date +%s%N) - started) / 1000000 ))

# ctest's log holds each test's name ("N/M Test: NAME") and then its time.
awk -v wall_ms="$wall_ms" -v firms="$VEXA_TEST_TIMES" '
  function kind(name) { return name ~ /\/Postgres$/ ? "Postgres" : name ~ /\/Sqlite$/ ? "Sqlite" : "other" }
  function median(k,    n, i, j, t, v) {
    n = count[k]
    for (i = 1; i <= n; i++) v[i] = each[k, i]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n ? v[int((n + 1) / 2)] : 0
  }
  /^[0-9]+\/[0-9]+ Test: / { name = $3 }
  /^Test time =/ && name != "" {
    k = kind(name); sum[k] += $4; total += $4; each[k, ++count[k]] = $4
    times[++tests] = $4; names[tests] = name; name = ""
  }
  END {
    printf "%d tests, wall %.1f s, summed test time %.1f s\n", tests, wall_ms / 1000, total
    split("Sqlite Postgres other", ks, " ")
    for (i = 1; i <= 3; i++) if (count[ks[i]])
      printf "  %-8s %4d tests, %7.1f s summed (%4.1f%%), median %.2f s\n", ks[i], count[ks[i]], sum[ks[i]],
             100 * sum[ks[i]] / total, median(ks[i])
    print "20 slowest tests:"
    for (n = 1; n <= 20 && n <= tests; n++) {
      best = 0
      for (i = 1; i <= tests; i++) if (!(i in shown) && (best == 0 || times[i] > times[best])) best = i
      shown[best] = 1
      printf "  %6.2f s  %s\n", times[best], names[best]
    }
    while ((getline line < firms) > 0) {
      split(line, f, "\t"); made[f[2]] += f[3] / 1000; dropped[f[2]] += f[4] / 1000; firmcount[f[2]]++
    }
    print "Firm databases (creating + dropping, share of the summed test time):"
    for (i = 1; i <= 2; i++) if (firmcount[ks[i]]) {
      k = ks[i]; all += made[k] + dropped[k]
      printf "  %-8s %4d firms, %6.1f s creating + %5.1f s dropping = %4.1f%%\n", k, firmcount[k], made[k],
             dropped[k], 100 * (made[k] + dropped[k]) / total
    }
    printf "  together %.1f s = %.1f%%\n", all, total ? 100 * all / total : 0
  }' "$build/Testing/Temporary/LastTest.log"
exit $status
