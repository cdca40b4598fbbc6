#!/usr/bin/env bash
# bench.sh [--size FRACTION] [--repetitions N] [--list] [NAME...]
# Builds the benchmarks (Release, into build-bench/ or $VEXA_BENCH_BUILD_DIR,
# so the development build is left alone) and runs them, or the ones NAMEd
# (--list names them), on SQLite and on one private PostgreSQL cluster for
# the whole run. Every benchmark repeats N times (3), its variants
# interleaved so that a busy machine weighs on all alike, and prints its
# median time as a multiple of its bare variant. --size runs every table at
# that fraction of its rows (0.1: a tenth), sooner and with more noise; the
# targets hold at the full size. The CPU-bound ones (report, export) are
# set against their bare loop in CPU time: their wall time on a busy machine
# is mostly the wait for a core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXA_BENCH_BUILD_DIR:-$root/build-bench}

# name # program # caption # filter # bare variant # time (real or cpu) # what the ratio says
table=(
  "walks#vexa_bench#A query dataset of 100,000 rows against the raw C walk (SQLite: sqlite3_step; PostgreSQL: PQexec) (target 2 for the grid)#^(Walk|Memory)/#RawC#real#Median time as a multiple of the raw C walk"
  "keys#vexa_counters_bench#Keys from NoAl against the bare counter statement (target 1.5)#.#BarePreparedOnce#real#Median time per key as a multiple of the bare statement prepared once"
  "lookup-open#vexa_lookup_bench#The lookup list opened over 100,000 rows (target 1.3)#^Open/#BareQueryDataset#real#Median time of opening the list as a multiple of the bare dataset's"
  "lookup-search#vexa_lookup_bench#The lookup list searched to its last row (target 2)#^Search/#BareLoop#real#Median time of the search as a multiple of the bare loop's"
  "card-open#vexa_singletable_bench#The village card's list page over 100,000 rows (target 1.3)#^Open/#BareQueryDataset#real#Median time of opening the list page as a multiple of the bare dataset's"
  "card-save#vexa_singletable_bench#The village card's save with the list tab hidden (target 1.5)#^Save/#BareStatements#real#Median time of a save as a multiple of its statements run bare"
  "card-save-list#vexa_singletable_bench#The village card's save that re-opens the list (target 1.5)#^SaveAndList/#BareStatements#real#Median time as a multiple of the statements and the list's re-opening run bare"
  "documents#vexa_masterdetail_bench#A document of 500 lines saved through the master/detail form (target 1.5)#.#BareStatements#real#Median time of a save as a multiple of its statements run bare"
  "report#vexa_report_bench#A 10,000-row, eight-column report to PDF (target 2)#^ReportPdf/(Engine|BarePainter)/#BarePainter#cpu#Median CPU time as a multiple of the same texts drawn with a bare QPainter"
  "form-print#vexa_formprint_bench#The invoice form of a stored 200-line invoice to PDF (target 2)#.#BarePainter#cpu#Median CPU time as a multiple of the same texts drawn with a bare QPainter"
  "order-pdf#vexa_orderpdf_bench#The PDF of a stored 500-line order through the shipped layout (target 2)#.#BarePainter#cpu#Median CPU time as a multiple of the same texts drawn with a bare QPainter"
  "labels#vexa_labels_bench#1,000 barcode labels on label sheets to PDF (target 2)#^LabelsPdf/#BarePainter#cpu#Median CPU time as a multiple of the same texts and bars drawn with a bare QPainter"
  "export#vexa_export_bench#The xlsx export of 100,000 rows (target 1.3)#.#BareLibxlsxwriter#cpu#Median CPU time as a multiple of a bare libxlsxwriter loop"
  "excel-output#vexa_exceldokum_bench#A 1,000-line invoice filled into its Excel template (target 2)#.#BarePugixmlLibzip#cpu#Median CPU time as a multiple of a bare pugixml and libzip loop writing the same cells"
  "word-output#vexa_worddokum_bench#A 1,000-line quotation filled into its Word template (target 2)#.#BarePugixmlLibzip#real#Median time as a multiple of a bare pugixml and libzip loop writing the same rows"
  "workbook-read#vexa_workbookreader_bench#A 10,000-row workbook read by the workbook reader (target 2)#.#BarePugixmlLibzip#cpu#Median CPU time as a multiple of a bare pugixml parse of its cells straight from libzip"
  "rates#vexa_rates_bench#100,000 amounts converted in one SELECT (target 1.5)#.#CorrelatedSubselect#real#Median time of paracevir as a multiple of correlated sub-selects on KUR"
  "fifo#vexa_fifo_bench#1,000 stocks over 100,000 movement lines valued in one SELECT (target 5)#.#CorrelatedSum#real#Median time of FIFO_OrtFiyat as a multiple of a correlated sum per stock"
  "movement-replace#vexa_accountmovement_bench#A source's 1,000 account movements replaced among 100,000 (target 1.5)#^Replace/#BareInserts#real#Median time as a multiple of bare prepared INSERTs"
  "movement-balance#vexa_accountmovement_bench#One account's balance over 100,000 movements (target 1.2)#^Balance/#BareSum#real#Median time as a multiple of the bare indexed SUM"
  "statement#vexa_accountstatement_bench#The statement of 200 accounts for a month over 100,000 movements (target 1.5)#.#BareGroupedSum#real#Median time as a multiple of the bare grouped SUM"
  "movement-report#vexa_movementreport_bench#The movement report over 100,000 movements (target 1.3)#.#BareOrderedSelect#real#Median time of the rows and balances as a multiple of the bare ordered SELECT"
  "open-items#vexa_openitems_bench#The open items of 2,000 accounts over 100,000 movements (target 1.5)#.#BareOrderedSelect#real#Median time of the allocation as a multiple of the bare ordered SELECT"
  "design-copy#vexa_designs_bench#A 500-row form design copied under a new number (target 1.5)#^CopyDesign/#BareStatements#real#Median time of a copy as a multiple of its statements run bare"
  "slip-entry#vexa_slipentry_bench#The entry page of a stored 1,000-line invoice: lines, serials, item names (target 1.5)#.#BareSelects#real#Median time of the document's reads as a multiple of the same SELECTs run bare"
  "layout-save#vexa_designs_bench#A 200-column list layout saved by its editor (target 1.5)#^SaveLayout/#BareStatements#real#Median time of a save as a multiple of its statements run bare"
  "totals#vexa_totals_bench#A document of 1,000 lines totalled by FisHesapla (target 1.5)#.#BareLoop#real#Median time as a multiple of a bare loop reading and writing the same fields"
  "quotation-totals#vexa_quotationtotals_bench#A quotation of 1,000 lines totalled by its own routine (target 1.5)#.#BareLoop#real#Median time as a multiple of a bare loop reading and writing the same fields"
  "stock-card#vexa_stockcard_bench#The stock card window's list over 100,000 cards (target 1.5)#.#BareQueryDataset#real#Median time of opening the window's list as a multiple of the bare dataset's"
  "stock-status#vexa_stockstatus_bench#The stock status figures of a card with 100,000 movements (target 2)#.#BareStatements#real#Median time of the figures as a multiple of their aggregate statements run bare"
  "fifo-inventory#vexa_fifoinventory_bench#The periodic FIFO inventory of 1,000 cards over 100,000 movement lines (target 2)#.#BareOrderedSelect#real#Median time of the inventory as a multiple of the bare ordered SELECT of its lines"
  "serials#vexa_serials_bench#1,000 serials of a line saved by SeriNoKaydet among 100,000 (target 1.5)#.#BareStatements#real#Median time as a multiple of the bare DELETE and prepared INSERTs"
  "serial-tracking#vexa_serialtracking_bench#The serial tracking list over 100,000 serial rows (target 2)#.#BareSelect#real#Median time of the list as read by its window as a multiple of its SELECT run bare"
  "request-list#vexa_requestlist_bench#The request list over 50,000 requests (target 2)#.#BareSelect#real#Median time of the list as read by its window as a multiple of its SELECT run bare"
  "order-tracking#vexa_ordertracking_bench#The order tracking list over 100,000 order lines of 20,000 items (target 2)#.#BareSelect#real#Median time of the list as read by its window as a multiple of its SELECT run bare"
  "count-accept#vexa_countacceptance_bench#A count of 10,000 lines with 2,000 serials accepted (target 1.5)#.#BareStatements#real#Median time of the acceptance as a multiple of its statements run bare"
  "slip-save#vexa_stocksave_bench#A 500-line transfer slip with serials saved again (target 1.5)#^SlipSave/#BareStatements#real#Median time of a save as a multiple of its statements run bare"
  "waybill-save#vexa_stocksave_bench#A 500-line waybill with counterparts and serials saved again (target 1.5)#^WaybillSave/#BareStatements#real#Median time of a save as a multiple of its statements run bare"
  "waybill-invoice#vexa_waybillinvoicing_bench#\"Fatura Geçiş\" of a 500-line waybill (target 1.5)#.#BareStatements#real#Median time of a conversion as a multiple of its statements run bare"
  "quotation-save#vexa_quotationsave_bench#A 500-line quotation with 50 kits saved again (target 1.5)#.#BareStatements#real#Median time of a save as a multiple of its statements run bare"
  "quotation-approval#vexa_quotationapproval_bench#A 500-line quotation with 50 kits approved by its preparer (target 1.5)#.#BareStatements#real#Median time of an approval as a multiple of its statements run bare"
  "quotation-cost#vexa_quotationcostreport_bench#The quotation cost report over 100,000 lines of 10,000 quotations (target 2)#.#BareGroupedSelect#real#Median time of the report as read by its window as a multiple of its grouped SELECT run bare"
  "worksheet-save#vexa_worksheetsave_bench#A 1,000-line pre-quotation worksheet saved again among 100,000 lines (target 1.5)#.#BareStatements#real#Median time of a save as a multiple of the bare DELETE and prepared INSERTs"
  "quotation-boards#vexa_quotationboards_bench#The approval-based quotation board reloading 20 panels over 10,000 quotations (target 2)#.#BareSelects#real#Median time of a reload as a multiple of its 20 SELECTs run bare"
  "shipment-board#vexa_shipmentboard_bench#The shipment board reloading 20 panels over 10,000 orders (target 2)#.#BareSelects#real#Median time of a reload as a multiple of its 20 SELECTs run bare"
  "project-plan-load#vexa_projects_bench#The workforce plan of 200 projects over 121 days loaded (target 1.5)#^PlanLoad/#BareStatements#real#Median time of a load as a multiple of its two SELECTs walked bare"
  "project-plan-save#vexa_projects_bench#The workforce plan of 200 projects over 121 days saved (target 1.5)#^PlanSave/#BareStatements#real#Median time of a save as a multiple of its upserts and updates run bare"
  "project-list#vexa_projects_bench#The project card's list with its figures over 1,000 projects and 100,000 stock movements (target 2)#^ProjectList/#BareSelect#real#Median time of the list as a multiple of its SELECT walked bare"
  "order-save#vexa_ordersave_bench#A 500-line order saved again with its delivered quantities recomputed (target 1.5)#.#BareStatements#real#Median time of a save as a multiple of its statements run bare"
  "order-entry#vexa_orderentry_bench#The entry page of a stored 1,000-line order: deliveries recomputed, lines, item names (target 1.5)#.#BareSelects#real#Median time of the document's reads as a multiple of the same statements run bare"
  "order-delivery#vexa_orderdelivery_bench#\"İrsaliye Geçiş\" of a 500-line order with the delivery guard (target 1.5)#.#BareStatements#real#Median time of a conversion as a multiple of its statements run bare"
  "invoice-analysis#vexa_invoiceanalysis_bench#The invoice analysis over 100,000 invoices (target 2)#.#BareGroupedSelect#real#Median time of the analysis as read by its window as a multiple of its grouped SELECT run bare"
  "profit-list#vexa_profitlist_bench#The stock profit and loss list over 100,000 invoice lines (target 2)#.#BareGroupedSelect#real#Median time of the list with its costs as a multiple of its grouped SELECT run bare"
  "monthly-distribution#vexa_monthlydistribution_bench#The monthly sales distribution over 100,000 movement lines (target 2)#.#BareGroupedSelect#real#Median time of the rows as read by its window as a multiple of their grouped SELECT run bare"
  "pivot#vexa_pivot_bench#The pivot over 100,000 movement lines: two row fields, a column field, four sums (target 2)#.#BareGroupedSelect#real#Median time of the rows read and arranged as a multiple of their grouped SELECT run bare"
  "order-crosstab#vexa_ordercrosstab_bench#The detailed order follow-up cross-tab over 5,000 items and 50,000 order lines (target 2)#.#BareSelects#real#Median time of the rows and columns built as a multiple of their four SELECTs run bare"
  "subitems#vexa_subitems_bench#1,000 pasted sub-items added to a card among 100,000 (target 1.5)#.#BareInserts#real#Median time as a multiple of bare prepared INSERTs"
  "product-pick#vexa_productpick_bench#The product picker's list re-read after a typed quantity over 20,000 cards (target 2)#.#BareSelect#real#Median time of a typed quantity and the re-read as a multiple of the list's SELECT run bare"
  "price-increase#vexa_priceincrease_bench#A price increase batch of 10,000 cards with 1,000 packages applied (target 1.5)#.#BareStatements#real#Median time of the apply as a multiple of its UPDATEs run bare in one transaction"
  "import-distribution#vexa_importdistribution_bench#An import file's expenses distributed over 10,000 purchase lines (target 1.5)#.#BareStatements#real#Median time of the apply as a multiple of its UPDATEs run bare in one transaction"
)

usage() { echo "usage: bench.sh [--size FRACTION] [--repetitions N] [--list] [NAME...]" >&2; exit 2; }
size=${VEXA_BENCH_SIZE:-}
repetitions=${VEXA_BENCH_REPETITIONS:-3}
names=()
while (($#)); do
  case $1 in
    --size) size=${2:?}; shift 2 ;;
    --repetitions) repetitions=${2:?}; shift 2 ;;
    --list) for row in "${table[@]}"; do IFS='#' read -r n _ caption _ <<<"$row"; printf '%-17s %s\n' "$n" "$caption"; done; exit 0 ;;
    -*) usage ;;
    *) names+=("$1"); shift ;;
  esac
done
selected=()
for row in "${table[@]}"; do
  IFS='#' read -r n _ <<<"$row"
  if ((${#names[@]} == 0)) || [[ " ${names[*]} " == *" $n "* ]]; then selected+=("$row"); fi
done
for n in "${names[@]}"; do
  [[ " ${table[*]%%#*} " == *" $n "* ]] || { echo "no benchmark named $n (bench.sh --list)" >&2; exit 2; }
done

if [[ -z "${VEXA_TEST_PGHOST:-}" ]]; then
  bash "$root/scripts/install.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXA_BUILD_BENCH=ON -DVEXA_BUILD_TESTS=OFF >/dev/null
  targets=()
  for row in "${selected[@]}"; do IFS='#' read -r _ program _ <<<"$row"; targets+=("$program"); done
  cmake --build "$build" -j"$(nproc)" --target $(printf '%s\n' "${targets[@]}" | sort -u)
  # Once more, inside one private cluster for every benchmark.
  args=(--repetitions "$repetitions")
  [[ -n "$size" ]] && args+=(--size "$size")
  exec bash "$root/scripts/pgcluster.sh" run bash "$0" "${args[@]}" "${names[@]}"
fi
[[ -n "$size" ]] && export VEXA_BENCH_SIZE=$size

# Prints, per backend, each variant's median time in file $1 as a multiple of
# the bare variant $2 of its backend, in wall ($3 = real) or CPU time.
ratios() {
  jq -r --arg bare "$2" --arg time "$3_time" '
    [.benchmarks[] | select(.aggregate_name == "median")
     | {time: .[$time], unit: .time_unit, kind: (.run_name | split("/")[1]), backend: (.run_name | split("/")[2])}]
    | group_by(.backend)[]
    | (map(select(.kind == $bare))[0].time) as $b
    | .[] | select(.kind != $bare)
    | "  \(.backend): \(.kind) \(.time * 100 | round / 100) \(.unit) / \($b * 100 | round / 100) \(.unit) = \(.time / $b * 100 | round / 100)"
  ' "$1"
}

started=$SECONDS
for row in "${selected[@]}"; do
  IFS='#' read -r name program caption filter bare time says <<<"$row"
  out="$build/bench-$name.json"
  echo
  echo "== $name: $caption${size:+ (size $size)}"
  began=$SECONDS
  "$build/bench/$program" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_out="$out" --benchmark_out_format=json >/dev/null
  echo "$says:"
  ratios "$out" "$bare" "$time"
  echo "  (set-up and runs $((SECONDS - began)) s)"
  if [[ $name == walks ]]; then
    echo "Memory of the open dataset per row: heap in use after the open less before (mallinfo2), against its"
    echo "values' bytes (a QString: sizeof(QString) + 2 x capacity + 16 of allocation header; else 8):"
    jq -r '
      .benchmarks[] | select(.run_name | startswith("Memory/")) | (.run_name | split("/")) as $n
      | "  \($n[2]): \($n[1]) \(.HeapPerRow | round) B heap / \(.ValueBytesPerRow | round) B values"
    ' "$out"
  fi
done
echo
echo "All in $((SECONDS - started)) s."
