// The stock status figures of one card with 100,000 movement lines (two in
// five purchases, a fifth of them in dollars, over two years and five
// depots), on SQLite and on PostgreSQL:
//
// - Figures/stockStatusFigures: every figure of the status window (the
//   card's view row, balances and turnover, last purchase and sale, the
//   averages converted with paracevir, the on-hand cost walk);
// - Figures/BareStatements: the two aggregate statements over the card's
//   lines that those figures rest on, run bare.
//
//     vexa_stockstatus_bench      (target: at most 2× the bare statements)

#include "bench/benchmain.h"
#include "bench/firmfunctions.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "stock/status/stockstatus.h"
#include "treasury/rates/paracevir.h"

#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using bench::Workstation;
using platform::Database;

namespace {

const int LineCount = bench::scaled(100000);
const QString Card = u"BENCH"_s;
const QDate FirstDay(2023, 1, 1);

void createRows(Database &db)
{
    platform::Transaction tx(db);
    db.exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, BIRIM, MALPCNS, SATPCNS) VALUES ('BENCH', 'Ölçüm', 'M', 'ADET', 'TL', 'TL')"_s);
    {
        bench::BulkInsert rates(db, u"INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES"_s, u"('D', ?, ?, ?)"_s);
        for (int day = 0; day < 730; day += 7)
            rates.add({QDateTime(FirstDay.addDays(day), QTime(0, 0), QTimeZone::utc()), 20.0 + day / 100.0, 20.0 + day / 100.0});
        rates.finish();
    }
    bench::BulkInsert insert(db, u"INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, GC, FISTURU, TARIH, MIKTAR, BCARPAN, MIKTAR2, "
                                 "DEPOKOD, RAFKODU, DOVKOD, NETFIYATD, NETTUTARD, MASRAFNETTUTAR) VALUES"_s,
                             u"(?, ?, 'BENCH', ?, ?, ?, ?, 1, 0, ?, '', ?, ?, ?, ?)"_s);
    for (int n = 0; n < LineCount; ++n) {
        const bool entry = n % 5 < 2;
        const double quantity = entry ? 20 : 10;
        const double price = 5 + (n % 13) * 0.5;
        insert.add({double(n + 1), double(n / 10 + 1), entry ? u"G"_s : u"C"_s, entry ? u"Alış"_s : u"Satış"_s,
                    QDateTime(FirstDay.addDays(qint64(n) * 730 / LineCount), QTime(9, 0), QTimeZone::utc()), quantity,
                    u"D%1"_s.arg(n % 5), entry && n % 5 == 0 && n % 25 == 0 ? u"D"_s : u"TL"_s, price, price * quantity,
                    entry ? 1.5 : 0.0});
    }
    insert.finish();
    tx.commit();
}

/// The aggregates of the figures, as stockStatusFigures runs them.
void bareStatements(benchmark::State &state, Workstation &w)
{
    const QDateTime yearStart(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QString in = u"CASE WHEN GC = 'G' THEN MIKTAR * BCARPAN WHEN GC = 'C' THEN -MIKTAR * BCARPAN END"_s;
    const QString quantities =
        u"SELECT COALESCE(SUM(%1), 0) AS BAKIYE, "
        "COALESCE(SUM(CASE WHEN GC = 'G' THEN MIKTAR2 WHEN GC = 'C' THEN -MIKTAR2 END), 0) AS BAKIYE2, "
        "COALESCE(SUM(CASE WHEN ACIKLAMA = :DEVIR1 THEN 1 ELSE 0 END), 0) AS NDEVIR, "
        "COALESCE(SUM(CASE WHEN ACIKLAMA = :DEVIR2 THEN %1 END), 0) AS DEVIR, "
        "COALESCE(SUM(CASE WHEN TARIH < :YIL1 THEN %1 END), 0) AS ONCEKI, "
        "COALESCE(SUM(CASE WHEN GC = 'C' AND TARIH >= :YIL2 THEN MIKTAR * BCARPAN END), 0) AS CIKIS "
        "FROM STOKHAR WHERE STOKKOD = :STOKKOD"_s.arg(in);
    const QString purchase = u"GC = 'G' AND FISNO > 0 AND FISTURU IN ('Alış', 'Üretim işlem')"_s;
    const QString sale = u"GC = 'C' AND FISNO > 0 AND FISTURU = 'Satış'"_s;
    const QString averages =
        u"SELECT COALESCE(SUM(CASE WHEN %1 THEN paracevir(DOVKOD, :C1, TARIH, NETTUTARD) END), 0), "
        "COALESCE(SUM(CASE WHEN %1 THEN paracevir(DOVKOD, :C2, TARIH, NETTUTARD2) END), 0), "
        "COALESCE(SUM(CASE WHEN %1 THEN MIKTAR * BCARPAN END), 0), "
        "COALESCE(SUM(CASE WHEN %2 THEN paracevir(DOVKOD, :C3, TARIH, NETTUTARD) END), 0), "
        "COALESCE(SUM(CASE WHEN %2 THEN MIKTAR * BCARPAN END), 0) "
        "FROM STOKHAR_M_VIEW WHERE STOKKOD = :STOKKOD AND FISNO > 0"_s.arg(purchase, sale);
    for (auto _ : state) {
        platform::Query q(w.session.DBConn, quantities);
        q.bind(u"DEVIR1"_s, u"DEVİR"_s)
            .bind(u"DEVIR2"_s, u"DEVİR"_s)
            .bind(u"YIL1"_s, yearStart)
            .bind(u"YIL2"_s, yearStart)
            .bind(u"STOKKOD"_s, Card)
            .exec();
        q.next();
        platform::Query a(w.session.DBConn, averages);
        a.bind(u"C1"_s, u"TL"_s).bind(u"C2"_s, u"TL"_s).bind(u"C3"_s, u"TL"_s).bind(u"STOKKOD"_s, Card).exec();
        a.next();
        benchmark::DoNotOptimize(q.number(u"BAKIYE"_s) + a.value(0).toDouble());
    }
}

void statusFigures(benchmark::State &state, Workstation &w)
{
    for (auto _ : state) {
        const stock::StockStatusFigures f = stock::stockStatusFigures(w.session, Card);
        if (f.balance <= 0 || f.onHandCost <= 0) {
            state.SkipWithError("the card has no stock on hand");
            break;
        }
        benchmark::DoNotOptimize(f.onHandCost);
    }
}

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

int main(int argc, char **argv)
{
    return bench::runWithFirmFunctions(argc, argv, {treasury::paracevirFunction()}, createRows, registerFor);
}
