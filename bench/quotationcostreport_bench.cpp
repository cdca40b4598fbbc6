// The quotation cost report against its grouped SELECT run bare, on SQLite
// and on PostgreSQL: 100,000 lines of 10,000 sales quotations of 2024 over
// 1,000 stock cards (a tenth bought in euros, a line in twenty without a
// card, a tenth of the lines sold in euros), listed for the year in the
// local currency: the statement built from the conditions, read into the
// window's dataset as a list and given its display formats, against the
// same SELECT with the same values on the raw driver (bench/rawstatements.h),
// every column of every row read in the same reading transaction.
//
//     vexa_quotationcostreport_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that both give the same quotations and profit.

#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/firmfunctions.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "framework/grid/displayformats.h"
#include "framework/lists/listquery.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"
#include "quotations/tools/costreport/quotationcostreport.h"
#include "treasury/rates/paracevir.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numeric>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;

namespace {

const int Lines = vexa::bench::scaled(100000);
constexpr int LinesPerQuotation = 10;
constexpr int Stocks = 1000;
const QDate FirstDay(2024, 1, 1);
const QDate LastDay(2024, 12, 31);

QString stockCode(int n)
{
    return u"STK%1"_s.arg(n, 5, 10, QLatin1Char('0'));
}

void createRows(Database &db)
{
    platform::Transaction tx(db);
    for (int month = 1; month <= 12; ++month)
        db.exec(u"INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES ('E', :T, :K, :K)"_s,
                {{u"T"_s, platform::civilDateTime(QDate(2024, month, 1))}, {u"K"_s, 30.0 + month}});
    {
        bench::BulkInsert cards(db, u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, GIRFIYAT, GIRPCNS, MASRAFYUZDE) VALUES"_s,
                                u"(?, ?, 'M', ?, ?, ?)"_s);
        for (int n = 0; n < Stocks; ++n)
            cards.add({stockCode(n), u"Stok %1"_s.arg(n), 5.0 + n % 50, n % 10 == 0 ? u"E"_s : u"TL"_s, double(n % 4) * 5});
        cards.finish();
    }
    bench::BulkInsert accounts(db, u"INSERT INTO KART (KODU, FIRMA) VALUES"_s, u"(?, ?)"_s);
    for (int n = 0; n < 100; ++n)
        accounts.add({u"120.%1"_s.arg(n, 3, 10, QLatin1Char('0')), u"Müşteri %1"_s.arg(n)});
    accounts.finish();
    const int quotations = Lines / LinesPerQuotation;
    const qint64 days = FirstDay.daysTo(LastDay) + 1;
    bench::BulkInsert headers(db,
                              u"INSERT INTO TEKLIF (FISNO, FISTURU, KODU, TARIH, EVRAKNO, HAZIRLAYAN, OK1, TOPTUTAR, "
                              "ISKTUTAR, ARATUTAR, GENTOP, TAKIPTE) VALUES"_s,
                              u"(?, 'Verilen', ?, ?, ?, 'P1', '', ?, ?, ?, ?, 'E')"_s);
    bench::BulkInsert lines(db,
                            u"INSERT INTO TEKHAR (REFNO, FISNO, FISTURU, TARIH, STOKKOD, MIKTAR, BCARPAN, DOVKOD, "
                            "NETTUTARD, REFNOK) VALUES"_s,
                            u"(?, ?, 'Verilen', ?, ?, ?, 1, ?, ?, 0)"_s);
    for (int q = 0; q < quotations; ++q) {
        const QVariant day = platform::civilDateTime(FirstDay.addDays(qint64(q) * days / quotations));
        double total = 0;
        for (int l = 0; l < LinesPerQuotation; ++l) {
            const int n = q * LinesPerQuotation + l;
            const double quantity = 1 + n % 7;
            const double amount = quantity * (20 + (n % 300) * 0.5);
            total += amount;
            const QString stock = n % 20 == 0 ? u"HIZMET"_s : stockCode((n * 7) % Stocks);
            lines.add({double(n + 1), double(q + 1), day, stock, quantity, n % 10 == 3 ? u"E"_s : u"TL"_s, amount});
        }
        headers.add({double(q + 1), u"120.%1"_s.arg(q % 100, 3, 10, QLatin1Char('0')), day, u"T-%1"_s.arg(q + 1), total,
                     total / 10, total * 0.9, total * 0.9 * 1.2});
    }
    headers.finish();
    lines.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(u"ANALYZE"_s);
}

quotations::QuotationCostOptions wholeYear()
{
    quotations::QuotationCostOptions o;
    o.from = FirstDay;
    o.to = LastDay;
    o.currency = u"TL"_s;
    return o;
}

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
        core::Formats &formats = workstation.session.slot<core::Formats>();
        formats.DovKod1 = u"TL"_s;
        formats.CarDec = 2;
    }
    bench::Workstation workstation;
};

struct Totals
{
    int rows = 0;
    double profit = 0;
};

/// The report as the window reads it.
Totals listed(Runs &runs)
{
    core::Session &session = runs.workstation.session;
    const framework::SqlStatement statement = quotations::quotationCostStatement(session, wholeYear());
    platform::QueryDataset rows(session.DBConn);
    rows.setSql(statement.sql, statement.params);
    framework::openListQuery(rows);
    framework::FormatAyarlaUni(rows, session);
    Totals t;
    t.rows = rows.recordCount();
    const int kar = rows.fieldByName(u"KAR"_s).index();
    for (int recNo = 1; recNo <= t.rows; ++recNo)
        t.profit += rows.floatAt(recNo, kar);
    return t;
}

/// The grouped SELECT on the raw driver in a reading transaction, as the
/// window reads it, every column of every row read.
Totals bare(bench::RawConnection &raw, const framework::SqlStatement &statement)
{
    const QList<double> profits = raw.readList(statement.sql, statement.params, u"KAR"_s);
    return {int(profits.size()), std::accumulate(profits.begin(), profits.end(), 0.0)};
}

void windowList(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(listed(runs));
}

void bareSelect(benchmark::State &state, Runs &runs)
{
    core::Session &session = runs.workstation.session;
    const framework::SqlStatement statement = quotations::quotationCostStatement(session, wholeYear());
    bench::RawConnection raw(session.DBConn);
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(raw, statement));
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        core::Session &session = runs->workstation.session;
        const framework::SqlStatement statement = quotations::quotationCostStatement(session, wholeYear());
        bench::RawConnection raw(session.DBConn);
        const Totals expected = bare(raw, statement), got = listed(*runs);
        if (got.rows != Lines / LinesPerQuotation || got.rows != expected.rows)
            qFatal("%s: %d quotations in the report, %d in the bare SELECT", backend, got.rows, expected.rows);
        if (std::abs(got.profit - expected.profit) > 1e-6 * std::abs(expected.profit))
            qFatal("%s: the report earns %.2f, the bare SELECT %.2f", backend, got.profit, expected.profit);
    }
    bench::registerTimed(backend, runs,
                         {
                             {"QuotationCost/BareGroupedSelect", bareSelect},
                             {"QuotationCost/Window", windowList},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runWithFirmFunctions(argc, argv, {treasury::paracevirFunction()}, createRows, registerFor);
}
