#!/usr/bin/env bash
# Builds the benchmarks (Release, into build-bench/ or $VEXA_BENCH_BUILD_DIR,
# so the development build is left alone) and runs them on SQLite and on a
# private PostgreSQL cluster that lives in a temporary folder for the run.
# Prints each dataset walk's time as a multiple of the bare QSqlQuery walk and
# of the raw walk through the server's C interface, the dataset's heap per
# row against the bytes of its values, then the keys per second of NoAl and
# each key's time as a multiple of the bare statement it runs, then the
# lookup list's opening and search as multiples of a bare dataset's opening
# and a bare search loop, the village card's list page and save as multiples
# of a bare dataset's opening and of the save's statements run bare, and a
# report to PDF and an xlsx export as multiples of a bare QPainter loop and a
# bare libxlsxwriter loop, and paracevir and FIFO_OrtFiyat as multiples of
# the same conversion written as correlated sub-selects and of a correlated
# sum per stock.
# Arguments go to the dataset benchmark, e.g. --benchmark_filter=Sqlite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXA_BENCH_BUILD_DIR:-$root/build-bench}
if [[ -z "${VEXA_TEST_PGHOST:-}" ]]; then
  bash "$root/scripts/install.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXA_BUILD_BENCH=ON -DVEXA_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target vexa_bench vexa_counters_bench vexa_lookup_bench vexa_report_bench \
    vexa_export_bench vexa_singletable_bench vexa_rates_bench vexa_fifo_bench \
    vexa_masterdetail_bench vexa_accountmovement_bench vexa_accountstatement_bench vexa_movementreport_bench \
    vexa_openitems_bench
  # Once more, inside a private cluster.
  exec bash "$root/scripts/pgcluster.sh" run bash "$0" "$@"
fi

# Prints, per backend, each benchmark's median time in file $1 as a multiple
# of the bare one of its backend, the variant named $2.
ratios() {
  jq -r --arg bare "$2" '
    [.benchmarks[] | select(.aggregate_name == "median")
     | {time: .real_time, unit: .time_unit, kind: (.run_name | split("/")[1]), backend: (.run_name | split("/")[2])}]
    | group_by(.backend)[]
    | (map(select(.kind == $bare))[0].time) as $b
    | .[] | select(.kind != $bare)
    | "  \(.backend): \(.kind) \(.time * 100 | round / 100) \(.unit) / \($b * 100 | round / 100) \(.unit) = \(.time / $b * 100 | round / 100)"
  ' "$1"
}

walks="$build/bench-results.json"
"$build/bench/vexa_bench" --benchmark_out="$walks" --benchmark_out_format=json "$@"
echo
echo "Median time as a multiple of the bare QSqlQuery walk:"
ratios "$walks" BareQSqlQuery
echo "Median time as a multiple of the raw C walk (SQLite: sqlite3_step; PostgreSQL: PQexec, the whole result):"
ratios "$walks" RawC
echo "Memory of the open dataset per row: heap in use after the open less before (mallinfo2), against its"
echo "values' bytes (a QString: sizeof(QString) + 2 x capacity + 16 of allocation header; else 8):"
jq -r '
  .benchmarks[] | select(.run_name | startswith("Memory/")) | (.run_name | split("/")) as $n
  | "  \($n[2]): \($n[1]) \(.HeapPerRow | round) B heap / \(.ValueBytesPerRow | round) B values = \(.HeapPerRow / .ValueBytesPerRow * 100 | round / 100)"
' "$walks"

keys="$build/bench-counters.json"
echo
echo "Keys from NoAl against the bare counter statement:"
"$build/bench/vexa_counters_bench" --benchmark_enable_random_interleaving=true --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_out="$keys" --benchmark_out_format=json
echo
echo "Median time per key as a multiple of the bare statement prepared once:"
ratios "$keys" BarePreparedOnce

lookups="$build/bench-lookups"
echo
echo "The lookup list over 100,000 rows:"
"$build/bench/vexa_lookup_bench" --benchmark_filter='^Open/' --benchmark_out="$lookups-open.json" \
  --benchmark_out_format=json
"$build/bench/vexa_lookup_bench" --benchmark_filter='^Search/' --benchmark_out="$lookups-search.json" \
  --benchmark_out_format=json
echo
echo "Median time of opening the list as a multiple of the bare dataset's (target 1.3):"
ratios "$lookups-open.json" BareQueryDataset
echo "Median time of searching to the last row as a multiple of the bare loop's (target 2):"
ratios "$lookups-search.json" BareLoop

cards="$build/bench-singletable"
echo
echo "The village card over 100,000 rows:"
"$build/bench/vexa_singletable_bench" --benchmark_filter='^Open/' --benchmark_out="$cards-open.json" \
  --benchmark_out_format=json
"$build/bench/vexa_singletable_bench" --benchmark_filter='^Save/' --benchmark_enable_random_interleaving=true \
  --benchmark_out="$cards-save.json" --benchmark_out_format=json
"$build/bench/vexa_singletable_bench" --benchmark_filter='^SaveAndList/' --benchmark_enable_random_interleaving=true \
  --benchmark_out="$cards-save-list.json" --benchmark_out_format=json
echo
echo "Median time of opening the list page as a multiple of the bare dataset's (target 1.3):"
ratios "$cards-open.json" BareQueryDataset
echo "Median time of a save with the list tab hidden as a multiple of its statements run bare (target 1.5):"
ratios "$cards-save.json" BareStatements
echo "Median time of a save that re-opens the list as a multiple of its statements and the list's re-opening"
echo "run bare (target 1.5):"
ratios "$cards-save-list.json" BareStatements

documents="$build/bench-masterdetail.json"
echo
echo "A document of 500 lines saved through the master/detail form:"
"$build/bench/vexa_masterdetail_bench" --benchmark_enable_random_interleaving=true --benchmark_out="$documents" \
  --benchmark_out_format=json
echo
echo "Median time of a save as a multiple of its statements run bare (target 1.5):"
ratios "$documents" BareStatements

reports="$build/bench-reports.json"
echo
echo "A 10,000-row, eight-column report to PDF:"
"$build/bench/vexa_report_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$reports" --benchmark_out_format=json
echo
echo "Median time as a multiple of drawing the same texts with a bare QPainter (target 2):"
ratios "$reports" BarePainter

exports="$build/bench-exports.json"
echo
echo "The xlsx export of 100,000 rows:"
"$build/bench/vexa_export_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$exports" --benchmark_out_format=json
echo
echo "Median time as a multiple of a bare libxlsxwriter loop (target 1.3):"
ratios "$exports" BareLibxlsxwriter

rates="$build/bench-rates.json"
echo
echo "100,000 amounts converted in one SELECT:"
"$build/bench/vexa_rates_bench" --benchmark_enable_random_interleaving=true --benchmark_out="$rates" --benchmark_out_format=json
echo
echo "Median time of paracevir as a multiple of correlated sub-selects on KUR (target 1.5):"
ratios "$rates" CorrelatedSubselect

fifo="$build/bench-fifo.json"
echo
echo "1,000 stocks over 100,000 movement lines valued in one SELECT:"
"$build/bench/vexa_fifo_bench" --benchmark_enable_random_interleaving=true --benchmark_out="$fifo" --benchmark_out_format=json
echo
echo "Median time of FIFO_OrtFiyat as a multiple of a correlated sum per stock (target 5):"
ratios "$fifo" CorrelatedSum

movements="$build/bench-accountmovements"
echo
echo "The account-movement service over 1,000 new rows and 100,000 stored ones:"
"$build/bench/vexa_accountmovement_bench" --benchmark_filter='^Replace/' --benchmark_enable_random_interleaving=true \
  --benchmark_out="$movements-replace.json" --benchmark_out_format=json
"$build/bench/vexa_accountmovement_bench" --benchmark_filter='^Balance/' --benchmark_enable_random_interleaving=true \
  --benchmark_out="$movements-balance.json" --benchmark_out_format=json
echo
echo "Median time of a source's replace as a multiple of bare prepared INSERTs (target 1.5):"
ratios "$movements-replace.json" BareInserts
echo "Median time of one account's balance as a multiple of the bare indexed SUM (target 1.2):"
ratios "$movements-balance.json" BareSum

statement="$build/bench-accountstatement.json"
echo
echo "The statement of 200 accounts for a month over 100,000 movements:"
"$build/bench/vexa_accountstatement_bench" --benchmark_enable_random_interleaving=true --benchmark_out="$statement" \
  --benchmark_out_format=json
echo
echo "Median time of the statement as a multiple of the bare grouped SUM (target 1.5):"
ratios "$statement" BareGroupedSum

report="$build/bench-movementreport.json"
echo
echo "The movement report over 100,000 movements:"
"$build/bench/vexa_movementreport_bench" --benchmark_enable_random_interleaving=true --benchmark_out="$report" \
  --benchmark_out_format=json
echo
echo "Median time of the report's rows and balances as a multiple of the bare ordered SELECT (target 1.3):"
ratios "$report" BareOrderedSelect

openitems="$build/bench-openitems.json"
echo
echo "The open items of 2,000 accounts over 100,000 movements:"
"$build/bench/vexa_openitems_bench" --benchmark_enable_random_interleaving=true --benchmark_out="$openitems" \
  --benchmark_out_format=json
echo
echo "Median time of the allocation as a multiple of the bare ordered SELECT (target 1.5):"
ratios "$openitems" BareOrderedSelect
