// FIFO_OrtFiyat over 1,000 stocks of 100 movement lines each (100,000 in
// all, a year of entries and exits in two depots): one SELECT that values
// what remains of every stock at the year's end, first in first out,
// against one SELECT that sums each stock's line amounts with a correlated
// sub-select. Both read the lines through the index on (STOKKOD, TARIH);
// the function's SELECT runs through the database layer, as the program
// runs it, the sums' on the raw driver (bench/rawstatements.h).
//
//     vexa_fifo_bench
//
// The movement view's columns are made a table of their own here. The
// set-up checks the function's total against the layers walked in the
// program and the sums against the amounts written.

#include "bench/benchsize.h"
#include "bench/benchmain.h"
#include "bench/firmfunctions.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "platform/db/backend.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "stock/prices/fifofunction.h"
#include "stock/prices/fifowalk.h"
#include "treasury/rates/paracevir.h"

#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace vexa::platform;
using namespace Qt::StringLiterals;

namespace {

constexpr int StockCount = 1000;
const int LineCount = vexa::bench::scaled(100000);
const QDate FirstDay(2025, 1, 1);
const QDateTime ValuationDay(QDate(2025, 12, 31), QTime(0, 0), QTimeZone::utc());

const QString FifoSql = QStringLiteral("SELECT S.STOKKOD, FIFO_OrtFiyat(S.STOKKOD, :T, 'F', '', 0, 'D', :T, :T, '', '', '') "
                                       "FROM BENCHSTOK S");
const QString SumSql = QStringLiteral("SELECT S.STOKKOD, (SELECT SUM(H.NETTUTARD2) FROM STOKHAR_M_VIEW H "
                                      "WHERE H.STOKKOD = S.STOKKOD) FROM BENCHSTOK S");

QString stockCode(int stock)
{
    return QStringLiteral("STK%1").arg(stock, 4, 10, QLatin1Char('0'));
}

/// Movement line `n`: two lines in five an entry, the lines of a stock in date order.
struct Line
{
    explicit Line(int n)
        : stock(n % StockCount)
        , entry(n / StockCount % 5 < 2)
        , quantity(entry ? 10 + n % 7 : 3 + n % 4)
        , price(5 + (n % 13) * 0.5)
    {
    }
    int stock;
    bool entry;
    double quantity;
    double price;
};

/// What the set-up expects of the two statements' totals.
struct Expected
{
    double remainingValue = 0;
    double amounts = 0;
};

/// The totals from the lines, each stock's purchase layers walked in the program.
Expected expectedTotals()
{
    std::vector<std::vector<vexa::stock::FifoLayer>> layers(StockCount);
    std::vector<double> issued(StockCount, 0.0);
    std::vector<double> entriesValue(StockCount, 0.0);
    Expected expected;
    for (int n = 0; n < LineCount; ++n) {
        const Line l(n);
        if (l.entry) {
            layers[l.stock].push_back({l.quantity, l.price});
            entriesValue[l.stock] += l.price * l.quantity;
        } else {
            issued[l.stock] += l.quantity;
        }
        expected.amounts += l.price * l.quantity;
    }
    for (int s = 0; s < StockCount; ++s)
        expected.remainingValue += entriesValue[s] - vexa::stock::fifoWalk(layers[s], issued[s], 0).consumedCost;
    return expected;
}

void createTables(Database &db)
{
    const SqlDialect &d = db.dialect();
    const auto type = [&d](char letter, int size = 0) { return d.columnType(QLatin1Char(letter), size); };
    db.exec(QStringLiteral("CREATE TABLE BENCHSTOK (STOKKOD %1 NOT NULL PRIMARY KEY)").arg(type('V', 30)));
    // The movements stand in a table of the view's columns, filled directly.
    db.exec(QStringLiteral("DROP VIEW IF EXISTS STOKHAR_M_VIEW"));
    db.exec(QStringLiteral("CREATE TABLE STOKHAR_M_VIEW (REFNO %1 NOT NULL PRIMARY KEY, STOKKOD %2, GC %3, FISNO %1, "
                           "FISTURU %4, TARIH %5, NETFIYATD2 %1, NETTUTARD2 %1, DOVKOD %6, MIKTAR %1, BCARPAN %1, "
                           "DEPOKOD %7, RAFKODU %7)")
                .arg(type('F'), type('V', 30), type('V', 1), type('V', 30), type('D'), type('V', 3), type('V', 20)));
    db.exec(QStringLiteral("CREATE INDEX STOKHAR_M_VIEW_STOK ON STOKHAR_M_VIEW (STOKKOD, TARIH)"));

    Transaction tx(db);
    {
        vexa::bench::BulkInsert stock(db, u"INSERT INTO BENCHSTOK (STOKKOD) VALUES"_s, u"(?)"_s);
        for (int s = 0; s < StockCount; ++s)
            stock.add({stockCode(s)});
        stock.finish();
    }
    vexa::bench::BulkInsert insert(db, u"INSERT INTO STOKHAR_M_VIEW (REFNO, STOKKOD, GC, FISNO, FISTURU, TARIH, NETFIYATD2, "
                                       "NETTUTARD2, DOVKOD, MIKTAR, BCARPAN, DEPOKOD, RAFKODU) VALUES"_s,
                                   u"(?, ?, ?, ?, ?, ?, ?, ?, 'TL', ?, 1, ?, '')"_s);
    for (int n = 0; n < LineCount; ++n) {
        const Line l(n);
        insert.add({double(n + 1), stockCode(l.stock), l.entry ? u"G"_s : u"C"_s, double(n + 1),
                    l.entry ? u"Alış"_s : u"Satış"_s, QDateTime(FirstDay.addDays(n * 360 / LineCount), QTime(0, 0), QTimeZone::utc()),
                    l.price, l.price * l.quantity, l.quantity, n % 2 ? u"DEPO2"_s : u"MERKEZ"_s});
    }
    insert.finish();
    tx.commit();
    // The statistics autovacuum gathers soon after: without them the planner
    // reads every row of a key to sort them instead of walking its index.
    if (db.backend() == Backend::Postgres)
        db.exec(QStringLiteral("ANALYZE"));
}

/// Runs `sql` and sums the values it returns for the stocks.
double total(Database &db, const QString &sql)
{
    Query q(db, sql);
    if (sql.contains(QLatin1String(":T")))
        q.bind(QStringLiteral("T"), ValuationDay);
    q.exec();
    double sum = 0;
    int rows = 0;
    while (q.next()) {
        benchmark::DoNotOptimize(q.value(0));
        sum += q.value(1).toDouble();
        ++rows;
    }
    if (rows != StockCount)
        qFatal("%d stocks instead of %d", rows, StockCount);
    return sum;
}

/// The sums' SELECT on the raw driver, their total.
double rawTotal(vexa::bench::RawStatement &statement)
{
    double sum = 0;
    const int rows = statement.run({}, [&](const vexa::bench::RawRow &row) {
        benchmark::DoNotOptimize(row.text(0));
        sum += row.number(1);
    });
    if (rows != StockCount)
        qFatal("%d stocks instead of %d", rows, StockCount);
    return sum;
}

void value(benchmark::State &state, Database *db)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(total(*db, FifoSql));
    state.SetItemsProcessed(state.iterations() * StockCount);
}

void sum(benchmark::State &state, Database *db)
{
    vexa::bench::RawConnection raw(*db);
    vexa::bench::RawStatement &statement = raw.statement(SumSql);
    for (auto _ : state)
        benchmark::DoNotOptimize(rawTotal(statement));
    state.SetItemsProcessed(state.iterations() * StockCount);
}

void check(const char *backend, const char *what, double got, double wanted)
{
    if (std::abs(got - wanted) > 1e-9 * std::abs(wanted))
        qFatal("%s: %s %.6f instead of %.6f", backend, what, got, wanted);
}

void registerFor(const char *backend, Database &db)
{
    const Expected expected = expectedTotals();
    check(backend, "FIFO_OrtFiyat totals", total(db, FifoSql), expected.remainingValue);
    {
        vexa::bench::RawConnection raw(db);
        check(backend, "the sums total", rawTotal(raw.statement(SumSql)), expected.amounts);
    }

    Database *on = &db;
    vexa::bench::registerTimed(backend, {
                                            {"Fifo/FifoOrtFiyat", [on](benchmark::State &state) { value(state, on); }},
                                            {"Fifo/CorrelatedSum", [on](benchmark::State &state) { sum(state, on); }},
                                        });
}

} // namespace

int main(int argc, char **argv)
{
    return vexa::bench::runWithFirmFunctions(argc, argv, {vexa::treasury::paracevirFunction(), vexa::stock::fifoFunction()}, createTables, registerFor);
}
