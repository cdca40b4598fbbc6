// The monthly sales distribution against its grouped SELECT run bare, on
// SQLite and on PostgreSQL: 100,000 movement lines of 1,000 stocks in 2024
// (sales, returns taken, purchases, carried-over openings and lines without
// a slip), spread over the months by net amount: the rows as the window
// reads them (a list query with the amount formats) against the same
// SELECT with the same values on the raw driver (bench/rawstatements.h),
// every column of every row read in the same reading transaction.
//
//     vexa_monthlydistribution_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that both give the same rows and the same year's total.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "framework/grid/displayformats.h"
#include "framework/lists/listquery.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"
#include "stock/analysis/monthlydistribution.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numeric>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;

namespace {

const int Lines = vexa::bench::scaled(100000);
const int Stocks = 1000;
const QDate FirstDay(2024, 1, 1);
const QDate LastDay(2024, 12, 31);

QString stockCode(int n)
{
    return u"STK%1"_s.arg(n, 5, 10, QLatin1Char('0'));
}

void createLines(Database &db)
{
    platform::Transaction tx(db);
    {
        bench::BulkInsert cards(db, u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, SGRUP1) VALUES"_s,
                                u"(?, ?, 'M', ?)"_s);
        for (int n = 0; n < Stocks; ++n)
            cards.add({stockCode(n), u"Stok %1"_s.arg(n), u"G%1"_s.arg(n % 20)});
        cards.finish();
    }
    const struct
    {
        const char *kind, *gc, *text;
        bool slip;
    } kinds[] = {{"Satış", "C", "", true},        {"Satış", "C", "", true},         {"Satış", "C", "", true},
                 {"İade alınan", "G", "", true},  {"Alış", "G", "", true},          {"Alış", "G", "", true},
                 {"Satış", "C", "DEVİR", true},   {"Satış", "C", "", false},        {"İade verilen", "C", "", true},
                 {"Depo Transferi", "C", "", true}};
    const qint64 days = FirstDay.daysTo(LastDay) + 1;
    bench::BulkInsert insert(db,
                             u"INSERT INTO STOKHAR (REFNO, FISNO, FISTURU, GC, STOKKOD, MIKTAR, BCARPAN, TARIH, "
                             "DOVKOD, NETTUTAR, ACIKLAMA, DEPOKOD) VALUES"_s,
                             u"(?, ?, ?, ?, ?, ?, 1, ?, 'TL', ?, ?, 'MERKEZ')"_s);
    for (int n = 0; n < Lines; ++n) {
        const auto &k = kinds[n % 10];
        const double quantity = 1 + n % 7;
        insert.add({double(n + 1), k.slip ? double(n / 3 + 1) : 0.0, QString::fromUtf8(k.kind), QLatin1String(k.gc),
                    stockCode((n / 10) % Stocks), quantity,
                    platform::civilDateTime(FirstDay.addDays(qint64(n) * days / Lines), QTime(10, 0)),
                    quantity * (10 + (n % 300) * 0.25), QString::fromUtf8(k.text)});
    }
    insert.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(u"ANALYZE"_s);
}

stock::MonthlyDistributionOptions salesOf2024()
{
    stock::MonthlyDistributionOptions o;
    o.year = FirstDay;
    o.amounts = true;
    return o;
}

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
        workstation.session.slot<core::Formats>().CarDec = 2;
    }
    bench::Workstation workstation;
};

struct Totals
{
    int rows = 0;
    double total = 0;
};

/// The rows as the window reads them.
Totals listed(Runs &runs)
{
    const framework::SqlStatement statement = stock::monthlyDistributionStatement(salesOf2024());
    platform::QueryDataset rows(runs.workstation.session.DBConn);
    rows.setSql(statement.sql, statement.params);
    framework::openListQuery(rows);
    framework::FormatAyarlaUni(rows, runs.workstation.session);
    Totals t;
    t.rows = rows.recordCount();
    const int total = rows.fieldByName(u"TOPLAM"_s).index();
    for (int recNo = 1; recNo <= t.rows; ++recNo)
        t.total += rows.valueAt(recNo, total).toDouble();
    return t;
}

/// The grouped SELECT on the raw driver in a reading transaction, as the
/// window reads it, every column of every row read.
Totals bare(bench::RawConnection &raw, const framework::SqlStatement &statement)
{
    const QList<double> totals = raw.readList(statement.sql, statement.params, u"TOPLAM"_s);
    return {int(totals.size()), std::accumulate(totals.begin(), totals.end(), 0.0)};
}

void windowList(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(listed(runs));
}

void bareSelect(benchmark::State &state, Runs &runs)
{
    const framework::SqlStatement statement = stock::monthlyDistributionStatement(salesOf2024());
    const Database &db = runs.workstation.session.DBConn;
    bench::RawConnection raw(db);
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(raw, statement));
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        const framework::SqlStatement statement = stock::monthlyDistributionStatement(salesOf2024());
        bench::RawConnection raw(runs->workstation.session.DBConn);
        const Totals expected = bare(raw, statement), got = listed(*runs);
        if (got.rows != Stocks || got.rows != expected.rows)
            qFatal("%s: %d stocks in the list, %d in the bare SELECT", backend, got.rows, expected.rows);
        if (std::abs(got.total - expected.total) > 1e-3 * std::abs(expected.total))
            qFatal("%s: the list totals %.2f, the bare SELECT %.2f", backend, got.total, expected.total);
    }
    bench::registerTimed(backend, runs,
                         {
                             {"MonthlyDistribution/BareGroupedSelect", bareSelect},
                             {"MonthlyDistribution/Window", windowList},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createLines, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
