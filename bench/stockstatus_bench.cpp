// The stock status figures of one card with 20,000 movement lines (two in
// five purchases, a fifth of them in dollars, over two years and five
// depots), on SQLite and on PostgreSQL:
//
// - Figures/stockStatusFigures: every figure of the status window (the
//   card's view row, balances and turnover, last purchase and sale, the
//   averages converted with paracevir, the on-hand cost walk);
// - Figures/BareStatements: the same six statements on the raw driver (the
//   view row, the quantities, the latest purchase and sale, the averages,
//   the newest purchases), the on-hand cost walked and the ratios taken in
//   plain doubles.
//
//     vexa_stockstatus_bench      (target: at most 2× the bare statements)

#include "bench/benchmain.h"
#include "bench/firmfunctions.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "platform/db/transaction.h"
#include "stock/movements/stockmovement.h"
#include "stock/status/stockstatus.h"
#include "treasury/rates/paracevir.h"

#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using bench::Workstation;
using platform::Database;

namespace {

// The day of each movement is taken as a share of this count, so another count still spans the
// same two years, only more or less densely.
const int LineCount = bench::scaled(20000);
const QString Card = u"BENCH"_s;
const QDate FirstDay(2023, 1, 1);

// Stores the card, a weekly rate series and the movements in one transaction. Both benchmarks only
// read these rows, so they work on the same figures.
void createRows(Database &db)
{
    platform::Transaction tx(db);
    db.exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, BIRIM, MALPCNS, SATPCNS) VALUES ('BENCH', 'Ölçüm', 'M', 'ADET', 'TL', 'TL')"_s);
    {
        bench::BulkInsert rates(db, u"INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES"_s, u"('D', ?, ?, ?)"_s);
        // Gives 105 rates, on days 0 to 728, rising from 20.00 to 27.28. Most movement dates
        // therefore fall between two rate dates.
        for (int day = 0; day < 730; day += 7)
            rates.add({QDateTime(FirstDay.addDays(day), QTime(0, 0), QTimeZone::utc()), 20.0 + day / 100.0, 20.0 + day / 100.0});
        rates.finish();
    }
    bench::BulkInsert insert(db, u"INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, GC, FISTURU, TARIH, MIKTAR, BCARPAN, MIKTAR2, "
                                 "DEPOKOD, RAFKODU, DOVKOD, NETFIYATD, NETTUTARD, MASRAFNETTUTAR) VALUES"_s,
                             u"(?, ?, 'BENCH', ?, ?, ?, ?, 1, 0, ?, '', ?, ?, ?, ?)"_s);
    for (int n = 0; n < LineCount; ++n) {
        // Of five lines, two bring in 20 and three take out 10, so the stock runs 20, 40, 30, 20,
        // 10 and never goes below zero. Each group leaves 10, which makes 40,000 on hand after
        // 20,000 lines.
        const bool entry = n % 5 < 2;
        const double quantity = entry ? 20 : 10;
        // Runs from 5 to 11 in steps of 0.5. The cycle of 13 does not line up with the cycle of
        // five, so purchase prices vary too.
        const double price = 5 + (n % 13) * 0.5;
        insert.add({double(n + 1), double(n / 10 + 1), entry ? u"G"_s : u"C"_s, entry ? u"Alış"_s : u"Satış"_s,
                    QDateTime(FirstDay.addDays(qint64(n) * 730 / LineCount), QTime(9, 0), QTimeZone::utc()), quantity,
                    u"D%1"_s.arg(n % 5), entry && n % 5 == 0 && n % 25 == 0 ? u"D"_s : u"TL"_s, price, price * quantity,
                    entry ? 1.5 : 0.0});
    }
    insert.finish();
    tx.commit();
}

/// The figures' six statements on the raw driver, as stockStatusFigures
/// runs them: the card's view row, the quantities, the latest purchase and
/// sale (every column read), the averages and the newest purchases, whose
/// on-hand cost and the ratios are taken in plain doubles.
void bareStatements(benchmark::State &state, Workstation &w)
{
    // The connection and the statement texts are prepared before the loop, so the iterations time
    // only the runs and the arithmetic on their rows.
    bench::RawConnection raw(w.session.DBConn);
    const QDateTime yearStart(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc());
    // The signed quantity, spliced into several sums below. A GC other than G or C gives NULL,
    // which SUM leaves out.
    const QString in = u"CASE WHEN GC = 'G' THEN MIKTAR * BCARPAN WHEN GC = 'C' THEN -MIKTAR * BCARPAN END"_s;
    // One pass over the card gives all six sums. COALESCE is needed because a SUM that meets no
    // matching row is NULL, not 0.
    const QString quantities =
        u"SELECT COALESCE(SUM(%1), 0) AS BAKIYE, "
        "COALESCE(SUM(CASE WHEN GC = 'G' THEN MIKTAR2 WHEN GC = 'C' THEN -MIKTAR2 END), 0) AS BAKIYE2, "
        "COALESCE(SUM(CASE WHEN ACIKLAMA = :DEVIR1 THEN 1 ELSE 0 END), 0) AS NDEVIR, "
        "COALESCE(SUM(CASE WHEN ACIKLAMA = :DEVIR2 THEN %1 END), 0) AS DEVIR, "
        "COALESCE(SUM(CASE WHEN TARIH < :YIL1 THEN %1 END), 0) AS ONCEKI, "
        "COALESCE(SUM(CASE WHEN GC = 'C' AND TARIH >= :YIL2 THEN MIKTAR * BCARPAN END), 0) AS CIKIS "
        "FROM STOKHAR WHERE STOKKOD = :STOKKOD"_s.arg(in);
    // About 27 lines share each day's timestamp, so REFNO decides which of them is the latest.
    const QString latest = u"SELECT "_s + stock::StockMovement::columnList()
                           + u" FROM STOKHAR WHERE STOKKOD = :STOKKOD AND GC = :GC AND FISTURU = :FISTURU "
                             "AND COALESCE(FISNO, 0) > 0 ORDER BY TARIH DESC, REFNO DESC LIMIT 1"_s;
    const QString purchase = u"GC = 'G' AND FISNO > 0 AND FISTURU IN ('Alış', 'Üretim işlem')"_s;
    const QString sale = u"GC = 'C' AND FISNO > 0 AND FISTURU = 'Satış'"_s;
    // The amounts are converted line by line, each with its own currency and date, before they are
    // summed. The two purchase amounts share the one purchase quantity as divisor.
    const QString averages =
        u"SELECT COALESCE(SUM(CASE WHEN %1 THEN paracevir(DOVKOD, :C1, TARIH, NETTUTARD) END), 0), "
        "COALESCE(SUM(CASE WHEN %1 THEN paracevir(DOVKOD, :C2, TARIH, NETTUTARD2) END), 0), "
        "COALESCE(SUM(CASE WHEN %1 THEN MIKTAR * BCARPAN END), 0), "
        "COALESCE(SUM(CASE WHEN %2 THEN paracevir(DOVKOD, :C3, TARIH, NETTUTARD) END), 0), "
        "COALESCE(SUM(CASE WHEN %2 THEN MIKTAR * BCARPAN END), 0) "
        "FROM STOKHAR_M_VIEW WHERE STOKKOD = :STOKKOD AND FISNO > 0"_s.arg(purchase, sale);
    // KUMULATIF adds up purchases from the newest back, the row itself included, so KUMULATIF -
    // MIKTAR is what newer purchases already cover. With 30 on hand and purchases of 20, that is
    // 0, 20, 40, and the first two rows are kept. The conversion stands in the outer SELECT, so it
    // runs for the kept rows only.
    const QString newest =
        u"SELECT MIKTAR, paracevir(DOVKOD, :C, TARIH, NETTUTARD2) AS TUTAR FROM (SELECT MIKTAR * BCARPAN AS MIKTAR, "
        "DOVKOD, TARIH, REFNO, NETTUTARD2, SUM(MIKTAR * BCARPAN) OVER (ORDER BY TARIH DESC, REFNO DESC ROWS UNBOUNDED "
        "PRECEDING) AS KUMULATIF FROM STOKHAR_M_VIEW WHERE STOKKOD = :STOKKOD AND %1) X WHERE KUMULATIF - MIKTAR < :BAKIYE "
        "ORDER BY TARIH DESC, REFNO DESC"_s.arg(purchase);
    const auto ratio = [](double amount, double quantity) { return quantity > 0 ? amount / quantity : 0; };
    for (auto _ : state) {
        QString currency;
        raw.run(u"SELECT CINSI, RAFKODU, MALPCNS, XREZERVE, XACIKALINANSIP, XACIKVERILENSIP FROM STOKDURUM_VIEW "
                "WHERE STOKKOD = :STOKKOD"_s,
                {{u"STOKKOD"_s, Card}}, [&](const bench::RawRow &row) {
                    row.readEach();
                    currency = row.text(2).trimmed().toUpper();
                });
        // Falls back to the same TL that registerFor sets as DovKod1.
        if (currency.isEmpty())
            currency = u"TL"_s;
        double balance = 0, opening = 0, outputs = 0;
        raw.run(quantities,
                {{u"DEVIR1"_s, u"DEVİR"_s}, {u"DEVIR2"_s, u"DEVİR"_s}, {u"YIL1"_s, yearStart}, {u"YIL2"_s, yearStart},
                 {u"STOKKOD"_s, Card}},
                [&](const bench::RawRow &row) {
                    balance = row.number(0);
                    benchmark::DoNotOptimize(row.number(1));
                    // Opening lines marked DEVİR take precedence; without them the opening stock
                    // is the balance of the movements before the year.
                    opening = row.integer(2) > 0 ? row.number(3) : row.number(4);
                    outputs = row.number(5);
                });
        for (const auto &[gc, kind] : {std::pair(u"G"_s, u"Alış"_s), std::pair(u"C"_s, u"Satış"_s)})
            raw.run(latest, {{u"STOKKOD"_s, Card}, {u"GC"_s, gc}, {u"FISTURU"_s, kind}},
                    [](const bench::RawRow &row) { row.readEach(); });
        raw.run(averages, {{u"C1"_s, currency}, {u"C2"_s, currency}, {u"C3"_s, currency}, {u"STOKKOD"_s, Card}},
                [&](const bench::RawRow &row) {
                    benchmark::DoNotOptimize(ratio(row.number(0), row.number(2)) + ratio(row.number(1), row.number(2))
                                             + ratio(row.number(3), row.number(4)));
                });
        double remaining = balance, cost = 0;
        raw.run(newest, {{u"C"_s, currency}, {u"STOKKOD"_s, Card}, {u"BAKIYE"_s, balance}}, [&](const bench::RawRow &row) {
            const double quantity = row.number(0), amount = row.number(1);
            // Leaves only this row's callback: further rows are still fetched but add nothing once
            // less than one unit is uncovered.
            if (remaining < 1)
                return;
            // The oldest purchase needed may count in part: with 30 on hand, 20 come from the
            // newest purchase and 10 from the one before, each at its own unit cost.
            const double taken = std::min(quantity, remaining);
            remaining -= taken;
            cost += ratio(amount, quantity) * taken;
        });
        // At 20,000 lines without a DEVİR line this is (40,000 + 20,000) / 2 = 30,000. The 60,000
        // sold since the year start then give a turnover of 2.
        const double average = (balance + opening) / 2;
        benchmark::DoNotOptimize(cost / balance + (average > 0 ? outputs / average : 0));
    }
}

void statusFigures(benchmark::State &state, Workstation &w)
{
    for (auto _ : state) {
        const stock::StockStatusFigures f = stock::stockStatusFigures(w.session, Card);
        // Without stock on hand there would be no cost to walk and the timing would mean little.
        // SkipWithError does not leave the loop by itself, hence the break.
        if (f.balance <= 0 || f.onHandCost <= 0) {
            state.SkipWithError("the card has no stock on hand");
            break;
        }
        benchmark::DoNotOptimize(f.onHandCost);
    }
}

// Both benchmarks share one workstation, whose local currency is set before they are registered.
void registerFor(const char *backend, Database &db)
{
    auto workstation = std::make_shared<Workstation>(db);
    workstation->session.slot<core::Formats>().DovKod1 = u"TL"_s;
    bench::registerTimed(backend, workstation,
                         {
                             {"Figures/BareStatements", bareStatements},
                             {"Figures/stockStatusFigures", statusFigures},
                         });
}

} // namespace

// The averages and the newest purchases call paracevir inside their SQL, so the function is handed
// over here for the connections to know it.
int main(int argc, char **argv)
{
    return bench::runWithFirmFunctions(argc, argv, {treasury::paracevirFunction()}, createRows, registerFor);
}
