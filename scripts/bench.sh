#!/usr/bin/env bash
# bench.sh [--quick] [--size FRACTION] [--repetitions N] [--min-time SECONDS] [--list] [NAME...]
# Builds the benchmarks (Release, into build-bench/ or $VEXA_BENCH_BUILD_DIR,
# so the development build is left alone; $VEXA_JOBS jobs, else one per
# core) and runs them, or the ones NAMEd (--list names them), on SQLite and
# on one private PostgreSQL cluster for the whole run. Every benchmark
# repeats N times (3), its variants interleaved so that a busy machine
# weighs on all alike, each repetition at least SECONDS of runs (0.2), and
# prints its median time as a multiple of its bare variant's, with one line
# saying what the bare variant does: the business benchmarks' bares run the
# path's own statements on the raw driver (bench/rawstatements.h) and do in
# plain C++ what the path does besides. --size runs every table at that
# fraction of its rows (0.1: a tenth), sooner and with more noise; the
# targets hold at the full size. --quick is the smoke check: every
# benchmark once at a tenth of its rows. The CPU-bound ones (report, export)
# are set against their bare loop in CPU time: their wall time on a busy
# machine is mostly the wait for a core. At the end a table gives every
# ratio, a miss of its target marked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXA_BENCH_BUILD_DIR:-$root/build-bench}

# name # program # filter # VARIANT=BARE,… (the first pair held to the target) # time (real or cpu) # target #
# caption # what the bare variant does
# Rows of one program and filter share one run of it.
table=(
  "walks#vexa_bench#^(Walk|Memory)/#GridModelOpenAndRead=RawC,QueryDataset=RawC,QueryDatasetDefinedFields=RawC,GridModelRead=RawC,BareQSqlQuery=RawC,RawCSingleRow=RawC#real#2#A query dataset of 100,000 rows walked, and the grid over it#the same SELECT stepped by the C interface (sqlite3_step; PQexec, the whole result), every value read by its type"
  "keys#vexa_counters_bench#.#NoAl=BarePreparedOnce,BareUnpreparedEachTime=BarePreparedOnce,PlainIncrementPreparedOnce=BarePreparedOnce#real#1.5#Keys from NoAl, each in its own autocommit statement#NoAl's UPDATE … RETURNING on the raw driver, prepared once, its key read"
  "lookup-open#vexa_lookup_bench#^Open/#LookupList=BareStatements#real#1.3#The lookup list opened over 100,000 rows#its design, dictionary and key reads and the list's SELECT on the raw driver, every column of every row read"
  "lookup-search#vexa_lookup_bench#^Search/#CxGridAra=BareLoop#real#2#The lookup list searched to its last row#the same Turkish upper-case comparisons over the list's codes in a plain list"
  "chart-view#vexa_chartview_bench#.#View=BareTable,RawView=BareTable#real#2#The chart of accounts read through its view over 20,000 accounts#a SELECT of the table itself on the raw driver, every column of every row read"
  "card-open#vexa_singletable_bench#^Open/#Tfkoy=BareStatements#real#1.3#The village card's list page over 100,000 rows#the card's twenty design reads and the list's SELECT on the raw driver, every column of every row read"
  "card-save#vexa_singletable_bench#^Save/#TfkoyListHidden=BareStatements#real#1.5#The village card's save with the list tab hidden#the row read by its key, the lock, the history row and the one-column UPDATE in one transaction, the lock released, on the raw driver"
  "card-save-list#vexa_singletable_bench#^SaveAndList/#Tfkoy=BareStatements#real#1.5#The village card's save that re-opens the list#the save's statements and the list's SELECT read again into plain lists on the raw driver, the saved row found"
  "documents#vexa_masterdetail_bench#.#Tfmastdet2=BareStatements#real#1.5#A document of 500 lines saved through the master/detail form#the history row, the stored lines read into plain lists, the changed line's and the header's UPDATEs, the lock, on the raw driver"
  "report#vexa_report_bench#^ReportPdf/(Engine|BarePainter)/#Engine=BarePainter#cpu#2#A 10,000-row, eight-column report to PDF#the same texts drawn at the same places with a bare QPainter"
  "form-print#vexa_formprint_bench#.#FormPrint=BarePainter#cpu#2#The invoice form of a stored 200-line invoice to PDF#the same texts drawn at the same places with a bare QPainter"
  "order-pdf#vexa_orderpdf_bench#.#OrderOutput=BarePainter#cpu#2#The PDF of a stored 500-line order through the shipped layout#the same texts drawn at the same places with a bare QPainter"
  "labels#vexa_labels_bench#^LabelsPdf/#Engine=BarePainter#cpu#2#1,000 barcode labels on label sheets to PDF#the same texts and bars drawn with a bare QPainter"
  "export#vexa_export_bench#.#Export=BareLibxlsxwriter#cpu#1.3#The xlsx export of 100,000 rows#a bare libxlsxwriter loop writing the same cells"
  "excel-output#vexa_exceldokum_bench#.#Engine=BarePugixmlLibzip#cpu#2#A 1,000-line invoice filled into its Excel template#a bare pugixml and libzip loop writing the same cells"
  "word-output#vexa_worddokum_bench#.#Engine=BarePugixmlLibzip#real#2#A 1,000-line quotation filled into its Word template#a bare pugixml and libzip loop writing the same rows"
  "workbook-read#vexa_workbookreader_bench#.#Reader=BarePugixmlLibzip#cpu#2#A 10,000-row workbook read by the workbook reader#a bare pugixml parse of its cells straight from libzip"
  "rates#vexa_rates_bench#.#Paracevir=CorrelatedSubselect#real#1.5#10,000 amounts converted by paracevir in one SELECT#the same conversion written as correlated sub-selects on KUR, walked on the raw driver"
  "fifo#vexa_fifo_bench#.#FifoOrtFiyat=CorrelatedSum#real#5#1,000 stocks over 100,000 movement lines valued by FIFO_OrtFiyat in one SELECT#a correlated SUM of each stock's lines over the same index, on the raw driver"
  "movement-replace#vexa_accountmovement_bench#^Replace/#AccountMovements=BareInserts#real#1.5#A source's 1,000 account movements replaced among 100,000#the source's stored rows read, the parameter, and 1,000 keys with their INSERTs in one transaction, on the raw driver"
  "movement-balance#vexa_accountmovement_bench#^Balance/#LocalBalance=BareSum#real#1.2#One account's balance over 100,000 movements#the same SUM over the KODU index on the raw driver"
  "journal-voucher#vexa_journalvoucher_bench#.#JournalVoucher=BareInserts#real#1.5#A journal voucher of 2,000 lines over 200 accounts saved again#the voucher's DELETE, its block of keys, 2,000 INSERTs and the header's UPDATE in one transaction, on the raw driver"
  "bank-voucher#vexa_bankvoucher_bench#.#BankVoucher=BareStatements#real#1.5#A bank voucher of 300 deposit lines saved again with their cash rows#the header's UPDATE, the stored rows read, each one's cash and own DELETE, then each line's cash key, cash row and own INSERT in one transaction, on the raw driver"
  "portfolio-voucher#vexa_portfoliovoucher_bench#.#PortfolioVoucher=BareStatements#real#1.5#A cheque entry voucher of 500 lines saved again with its account row#the voucher's movements read, the items' and movements' DELETEs, the same rows' INSERTs several to a statement, the account row's and the header's UPDATE in one transaction, on the raw driver"
  "trial-balance#vexa_trialbalance_bench#.#TrialBalance=BareGroupBy#real#2#The trial balance of a year over 1,000,000 voucher lines and 5,000 accounts#the lines summed per account joined to the chart view in one GROUP BY on the raw driver, its rows read"
  "statement-formulas#vexa_statementformula_bench#.#Parser=HandWritten#cpu#3#The default templates' formulas evaluated 1,000 times by the formula parser#the same expressions written out in C++, their references read from the same table of amounts"
  "balance-sheet#vexa_balancesheet_bench#.#Evaluation=BareStatements#real#1.5#A balance sheet side of 122 rows evaluated for a year over 1,000,000 voucher lines#the chart's main accounts through its view and the lines summed per account in one GROUP BY on the raw driver, their rows read"
  "statement#vexa_accountstatement_bench#.#AccountStatement=BareStatements#real#1.5#The statement of 200 accounts for a month over 100,000 movements#the service table's and firm's reads, the carried-forward sums and the month's movements on the raw driver, the running balances in plain doubles"
  "movement-report#vexa_movementreport_bench#.#RunningBalances=BareOrderedSelect#real#1.3#The movement report over 100,000 movements#the server's clock and the ordered SELECT on the raw driver, each row kept with its running balance in plain structs"
  "open-items#vexa_openitems_bench#.#Allocation=BareOrderedSelect#real#1.5#The open items of 2,000 accounts over 50,000 movements#the ordered SELECT on the raw driver, the balances laid over the debits in plain doubles"
  "design-copy#vexa_designs_bench#^CopyDesign/#DesignStore=BareStatements#real#1.5#A 500-row form design copied under a new number#the lock, the check, the dictionary's reads, the rows in plain lists and each row's key and INSERT in one transaction, on the raw driver"
  "slip-entry#vexa_slipentry_bench#.#StockDocument=BareSelects#real#1.5#The entry page of a stored 1,000-line invoice: lines, serials, item names#the header's lookups, the lines', every line's serials' and the items' SELECTs on the raw driver into plain lists"
  "layout-save#vexa_designs_bench#^SaveLayout/#ListDesignEdit=BareStatements#real#1.5#A 200-column list layout saved by its editor#the layout's checks, its DELETE, INSERTs and master UPDATE in one transaction and the columns read back, on the raw driver"
  "totals#vexa_totals_bench#.#FisHesapla=BareLoop#real#1.5#A document of 1,000 lines totalled by FisHesapla#the same fields read and written in the same dataset walk in plain doubles, its parameter read on the raw driver"
  "quotation-totals#vexa_quotationtotals_bench#.#StokharuToplamal=BareLoop#real#1.5#A quotation of 1,000 lines totalled by its own routine#the same fields read and written in the same dataset walk in plain doubles, its three parameters read on the raw driver"
  "stock-card#vexa_stockcard_bench#.#Tfstok=BareStatements#real#1.5#The stock card window's list over 100,000 cards#the window's design and dictionary reads and the list's SELECT on the raw driver, every column of every row read"
  "stock-status#vexa_stockstatus_bench#.#stockStatusFigures=BareStatements#real#2#The stock status figures of a card with 20,000 movements#the same six statements on the raw driver, the on-hand cost walked and the ratios taken in plain doubles"
  "fifo-inventory#vexa_fifoinventory_bench#.#Inventory=BareStatements#real#2#The periodic FIFO inventory of 1,000 cards over 100,000 movement lines#the currency's, the cards' and the FIFO pass's SELECTs on the raw driver, each card valued first in, first out in plain doubles"
  "serials#vexa_serials_bench#.#SeriNoKaydet=BareStatements#real#1.5#1,000 serials of a line saved by SeriNoKaydet among 100,000#the same DELETE and 1,000 INSERTs on the raw driver in one transaction"
  "serial-tracking#vexa_serialtracking_bench#.#Window=BareSelect#real#2#The serial tracking list over 50,000 serial rows#the list's SELECT on the raw driver in a reading transaction, every column of every row read"
  "request-list#vexa_requestlist_bench#.#Window=BareSelect#real#2#The request list over 10,000 requests#the list's SELECT on the raw driver, every column of every row read"
  "portfolio-pick#vexa_portfoliopick_bench#.#PickList=BareSelect#real#2#The cheque pick list of a \"53\" voucher over 100,000 cheques#the list's SELECT on the raw driver, every column of every row read"
  "order-tracking#vexa_ordertracking_bench#.#Window=BareSelect#real#2#The order tracking list over 20,000 order lines of 4,000 items#the list's SELECT on the raw driver in a reading transaction, every column of every row read"
  "count-accept#vexa_countacceptance_bench#.#SayimKabul=BareStatements#real#1.5#A count of 1,000 lines with 200 serials accepted#the acceptance's reads and writes on the raw driver in one transaction: keys in blocks, rows several to an INSERT, shelves twenty cards an UPDATE, the lines' history rows among them"
  "slip-save#vexa_stocksave_bench#^SlipSave/#SlipEditor=BareStatements#real#1.5#A 500-line transfer slip with serials saved again#the checks' reads, the history row, the lines by difference, the serials, the counter lines with their keys, the UPDATE and the lock, on the raw driver"
  "waybill-save#vexa_stocksave_bench#^WaybillSave/#SlipEditor=BareStatements#real#1.5#A 500-line waybill with counterparts and serials saved again#as the slip's, with the invoice test and the deliveries, on the raw driver"
  "waybill-invoice#vexa_waybillinvoicing_bench#.#FaturaGecis=BareStatements#real#1.5#\"Fatura Geçiş\" of a 500-line waybill#the invoice's number, the conversion's reads, keys and INSERTs and the waybill save's statements, the lines by difference, on the raw driver"
  "quotation-save#vexa_quotationsave_bench#.#QuotationEditor=BareStatements#real#1.5#A 500-line quotation with 50 kits saved again#the checks' reads, the history rows, the lines by difference, the components' keys and INSERTs, the UPDATE, the lock and the lines read back, on the raw driver"
  "quotation-approval#vexa_quotationapproval_bench#.#Approve=BareStatements#real#1.5#A 500-line quotation with 50 kits approved by its preparer#the user's and account's reads, the lock, the chain's statements, the history rows, the lines, the components and the header's UPDATE, on the raw driver"
  "quotation-cost#vexa_quotationcostreport_bench#.#Window=BareGroupedSelect#real#2#The quotation cost report over 50,000 lines of 5,000 quotations#the report's grouped SELECT on the raw driver in a reading transaction, every column of every row read"
  "worksheet-save#vexa_worksheetsave_bench#.#TempKaydet=BareStatements#real#1.5#A 1,000-line pre-quotation worksheet saved again among 100,000 lines#the stored lines' SELECT on the raw driver in one transaction, set against the worksheet's by key in plain C++"
  "quotation-boards#vexa_quotationboards_bench#.#Board=BareSelects#real#2#The approval-based quotation board reloading 20 panels over 10,000 quotations#the panels' 20 SELECTs on the raw driver, each panel's rows kept in plain lists"
  "shipment-board#vexa_shipmentboard_bench#.#Board=BareSelects#real#2#The shipment board reloading 20 panels over 10,000 orders#the panels' 20 SELECTs on the raw driver, each panel's rows kept in plain lists"
  "project-plan-load#vexa_projects_bench#^PlanLoad/#Board=BareStatements#real#1.5#The workforce plan of 100 projects over 121 days loaded#the parameter and the plan's two SELECTs on the raw driver into plain lists"
  "project-plan-save#vexa_projects_bench#^PlanSave/#Board=BareStatements#real#1.5#The workforce plan of 100 projects over 121 days saved#the same upserts and updates on the raw driver in one transaction, bound from a plain list"
  "project-list#vexa_projects_bench#^ProjectList/#Card=BareSelect#real#2#The project card's list with its figures over 1,000 projects and 100,000 stock movements#the parameter and the list's SELECT on the raw driver in a reading transaction, every column of every row read"
  "order-save#vexa_ordersave_bench#.#OrderEditor=BareStatements#real#1.5#A 500-line order saved again with its delivered quantities recomputed#the checks' reads, the locks, the history row, the lines by difference, the recomputation, the over-delivery test, the UPDATE and the read-back, on the raw driver"
  "order-entry#vexa_orderentry_bench#.#OrderDocument=BareSelects#real#1.5#The entry page of a stored 1,000-line order: deliveries recomputed, lines, item names#the recomputation's statements in their transaction and the lines' and items' SELECTs on the raw driver into plain lists"
  "order-delivery#vexa_orderdelivery_bench#.#Conversion=BareStatements#real#1.5#\"İrsaliye Geçiş\" of a 500-line order with the delivery guard#the lock, the order's reads, the waybill's lookups, keys and INSERTs, the delivery guard and the read-back, on the raw driver"
  "invoice-analysis#vexa_invoiceanalysis_bench#.#Window=BareGroupedSelect#real#2#The invoice analysis over 50,000 invoices#the analysis' grouped SELECT on the raw driver in a reading transaction, every column of every row read"
  "profit-list#vexa_profitlist_bench#.#Window=BareGroupedSelect#real#2#The stock profit and loss list over 50,000 invoice lines#the grouped SELECT and the costs' statements for each 250 stocks on the raw driver, the costs in plain doubles"
  "monthly-distribution#vexa_monthlydistribution_bench#.#Window=BareGroupedSelect#real#2#The monthly sales distribution over 50,000 movement lines#the distribution's grouped SELECT on the raw driver in a reading transaction, every column of every row read"
  "pivot#vexa_pivot_bench#^Pivot/#ReadAndModel=BareReadAndGroup#real#2#The pivot's rows read and arranged over 100,000 movement lines: two row fields, a column field, four sums#the same SELECT on the raw driver into plain lines, grouped by stock, depot and kind in a plain loop"
  "pivot-model#vexa_pivot_bench#^Pivot/#Model=BareGroup#real#2#The pivot arranging 100,000 rows read before#the same rows in plain lines grouped by stock, depot and kind in a plain loop"
  "order-crosstab#vexa_ordercrosstab_bench#.#Detailed=BareSelects#real#2#The detailed order follow-up cross-tab over 5,000 items and 50,000 order lines#the four SELECTs on the raw driver, the rows and columns built in plain C++"
  "subitems#vexa_subitems_bench#.#AddSubItems=BareInserts#real#1.5#1,000 pasted sub-items added to a card among 100,000#the table's dictionary and the 1,000 rows 25 to an INSERT in one transaction, on the raw driver"
  "product-pick#vexa_productpick_bench#.#ProductPick=BareSelect#real#2#The product picker's list re-read after a typed quantity over 20,000 cards#the list's SELECT on the raw driver into plain lists, the typed quantities put back by card and the card found"
  "price-increase#vexa_priceincrease_bench#.#applyBatch=BareStatements#real#1.5#A price increase batch of 2,000 cards with 200 packages applied#the same statements on the raw driver in one transaction, the shares and sums in plain doubles"
  "import-distribution#vexa_importdistribution_bench#.#applyExpenseDistribution=BareStatements#real#1.5#An import file's expenses distributed over 3,000 purchase lines#the lock, the lines' and expenses' reads, the shares, invoices and coefficient written on the raw driver in one transaction"
  "einvoice-build#vexa_einvoice_bench#^Build/#InvoiceDocument=BareStatements#real#1.5#1,000 stored invoices of 20 lines written as UBL-TR e-invoices#the writer's statements on the raw driver into plain structs and the same document appended to a plain byte array"
  "excel-import#vexa_excelimport_bench#.#TableImport=BareStatements#real#1.5#20,000 pasted rows imported into the stock cards by \"Düzelterek Aktar\"#the dictionary's rows, the cells read and, in one transaction, the UPDATE of every row by its key, bound, on the raw driver"
  "ewaybill-build#vexa_despatchadvice_bench#.#DespatchAdvice=Bare#real#1.5#1,000 stored waybills of 20 lines written as UBL-TR despatch advices and checked against the published schema#the writer's statements on the raw driver into plain structs, the same document appended to a plain byte array and parsed and validated by bare libxml2 calls against the schema read once"
  "einvoice-validate#vexa_einvoice_bench#^Validate/#XsdValidator=BareLibxml2#real#1.2#The 1,000 invoices' files checked against the published invoice schema#a bare libxml2 loop parsing and validating the same files against the schema read once"
  "taxpayer-search#vexa_taxpayers_bench#.#Search=BareSelect#real#1.5#The account search of 20,000 directory entries over 50,000 account cards#one SELECT of the cards whose number without its blanks is one of the same 20,000 numbers, all bound, on the raw driver"
  "einvoice-receive#vexa_incoming_bench#.#ReadReceivedDocument=BarePugixml#real#2#A received e-invoice of 2,000 lines read into its draft#a bare pugixml walk of the same elements by their prefixed names, the same lines flattened and values kept in plain structs, the supplier's, items' and units' lookups (each once) with the dictionary's and parameters' reads on the raw driver, the lines priced by the totals engine's pure function"
  "xml-export#vexa_xmlexport_bench#^Export/#Writer=BareStatements#real#1.5#10,000 sales invoices of 10 lines listed and written as the accounting package's XML file#the listing's and the lines' statements and the accounts' look-ups on the raw driver into plain structs, the same file appended by a plain string writer"
  "earchive-send#vexa_earchivesend_bench#^Send/#InvoiceSend=BareExchanges#real#1.3#200 stored invoices of 5 lines sent as e-archive invoices to the fake integrator#the same Login, TransferSalesInvoiceFile and GetTransferFileStatus exchanges by a plain libcurl client with the prebuilt bodies, and the send's own statements (the test, the claim, the checks, the record) on the raw driver"
  "posting#vexa_posting_bench#^Post/#Assembly=BareStatements#real#2#10,000 invoices of two lines posted in ten-day vouchers, each stamped#the three headers, a block of keys with the 20,000 lines several to a statement and the 10,000 conditional stamps in one transaction, on the raw driver"
  "bank-posting#vexa_bankposting_bench#^BankPost/#Batch=BareStatements#real#2#10,000 bank movements of a month posted by the batch in daily vouchers, each stamped#the 29 headers, a block of keys with the 20,000 lines several to a statement and the 10,000 conditional stamps in one transaction, on the raw driver"
  "posting-list#vexa_posting_bench#^List/#PostingBatch=BareSelect#real#1.5#A month of 100,000 account movements listed by the posting batch#the list's SELECT on the raw driver, every column of every row read"
  "general-ledger-book#vexa_generalledgerbook_bench#.#Book=BareStatements#real#1.5#The general-ledger book of a year of 1,000,000 voucher lines over 5,000 accounts, to its last page#the book's three SELECTs on the raw driver in one reading transaction, the rows in the same plain structs, laid out by the same report"
)

usage() {
  echo "usage: bench.sh [--quick] [--size FRACTION] [--repetitions N] [--min-time SECONDS] [--list] [NAME...]" >&2
  exit 2
}
size=${VEXA_BENCH_SIZE:-}
repetitions=${VEXA_BENCH_REPETITIONS:-3}
min_time=${VEXA_BENCH_MIN_TIME:-0.2}
names=()
while (($#)); do
  case $1 in
    --quick) size=0.1 repetitions=1 min_time=0; shift ;;
    --size) size=${2:?}; shift 2 ;;
    --repetitions) repetitions=${2:?}; shift 2 ;;
    --min-time) min_time=${2:?}; shift 2 ;;
    --list)
      for row in "${table[@]}"; do
        IFS='#' read -r n _ _ _ _ target caption _ <<<"$row"
        printf '%-20s %s (target %s)\n' "$n" "$caption" "$target"
      done
      exit 0 ;;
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
  cmake --build "$build" -j"${VEXA_JOBS:-$(nproc)}" --target $(printf '%s\n' "${targets[@]}" | sort -u)
  # Once more, inside one private cluster for every benchmark.
  args=(--repetitions "$repetitions" --min-time "$min_time")
  [[ -n "$size" ]] && args+=(--size "$size")
  exec bash "$root/scripts/pgcluster.sh" run bash "$0" "${args[@]}" "${names[@]}"
fi
[[ -n "$size" ]] && export VEXA_BENCH_SIZE=$size

# Per backend and pair VARIANT=BARE of $2, in file $1: the backend, the
# variant, its median time and the bare's (a single run's without
# repetitions), the unit and the ratio, in wall ($3 = real) or CPU time; a
# pair a backend lacks is left out.
ratios() {
  jq -r --arg pairs "$2" --arg time "$3_time" '
    [.benchmarks[] | select(.aggregate_name == "median" or .repetitions == 1)
     | {time: .[$time], unit: .time_unit, kind: (.run_name | split("/")[1]),
        backend: (.run_name | split("/")[2] // "Memory" | if endswith("_time") then "Memory" else . end)}]
    | group_by(.backend)[] as $runs
    | $pairs | split(",")[] | split("=") as [$variant, $bare]
    | ($runs | map(select(.kind == $variant))[0]) as $v
    | ($runs | map(select(.kind == $bare))[0]) as $b
    | select($v != null and $b != null)
    | [$v.backend, $variant, $v.time, $b.time, $v.unit, $v.time / $b.time] | @tsv
  ' "$1"
}

declare -A ran
summary=()
started=$SECONDS
for row in "${selected[@]}"; do
  IFS='#' read -r name program filter pairs time target caption bare <<<"$row"
  echo
  echo "== $name: $caption (target $target)${size:+ (size $size)}"
  key="$program#$filter"
  out=${ran[$key]:-}
  if [[ -z $out ]]; then
    out="$build/bench-$name.json"
    began=$SECONDS
    failed=0
    # Neither the cluster's notices (a database dropped that was not there)
    # nor the library's account of the machine say anything here.
    "$build/bench/$program" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
      --benchmark_min_time="$min_time" --benchmark_enable_random_interleaving=true \
      --benchmark_report_aggregates_only=true --benchmark_out="$out" --benchmark_out_format=json \
      2>"$out.err" >/dev/null || failed=$?
    grep -vE '^(NOTICE:|[0-9]{4}-[0-9]{2}-[0-9]{2}T|Running |Run on |CPU Caches:|  L[123] |Load Average:|\*\*\*WARNING\*\*\* Library was built as DEBUG|QStandardPaths: XDG_RUNTIME_DIR not set|This plugin does not support raise)' \
      "$out.err" >&2 || true
    rm -f "$out.err"
    ((failed == 0)) || { echo "$program failed ($failed)" >&2; exit "$failed"; }
    ran[$key]=$out
    took="set-up and runs $((SECONDS - began)) s"
  else
    took="the run of the row before"
  fi
  echo "Median $time time as a multiple of the bare variant's; the bare: $bare."
  first=${pairs%%,*}
  cells=()
  while IFS=$'\t' read -r backend variant t b unit ratio; do
    mark=
    if [[ $variant == "${first%%=*}" ]]; then
      awk -v r="$ratio" -v g="$target" 'BEGIN { exit !(r > g) }' && mark=' (miss)'
      cells+=("$backend=$(printf '%.2f' "$ratio")${mark:+*}")
    fi
    printf '  %s: %s %.2f %s / %s %.2f %s = %.2f%s\n' "$backend" "$variant" "$t" "$unit" "${first#*=}" "$b" "$unit" "$ratio" "$mark"
  done < <(ratios "$out" "$pairs" "$time")
  summary+=("$name#$target#${cells[*]:-}")
  echo "  ($took)"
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
echo "| benchmark | target | SQLite | PostgreSQL | no database |"
echo "|---|---|---|---|---|"
misses=0
for line in "${summary[@]}"; do
  IFS='#' read -r name target cells <<<"$line"
  sqlite=— postgres=— other=—
  read -ra found <<<"$cells"
  for cell in "${found[@]}"; do
    value=${cell#*=}
    [[ $value == *'*' ]] && { value="**${value%'*'}**"; misses=$((misses + 1)); }
    case ${cell%%=*} in
      Sqlite) sqlite=$value ;;
      Postgres) postgres=$value ;;
      *) other=$value ;;
    esac
  done
  echo "| $name | $target | $sqlite | $postgres | $other |"
done
echo
echo "All in $((SECONDS - started)) s; $misses ratios (in bold) above their targets."
