// paracevir over 10,000 amounts in five currencies and two years, each
// row converted into dollars in one SELECT that hands every row to the
// client through the database layer, against the same conversion written
// out in the statement and walked on the raw driver: the rate of each side
// a correlated sub-select on KUR (the latest usable rate on or before the
// row's day, else the earliest after it, else 1). KUR holds a rate for
// every weekday of the two years; some rows are dated before the first
// one, and the local currency has none.
//
//     vexa_rates_bench
//
// Every run checks its total against the last one on its backend, of
// either statement: so both statements give the same total without a run
// of each in the set-up, which on PostgreSQL take seconds.

#include "bench/benchsize.h"
#include "bench/benchmain.h"
#include "bench/rawstatements.h"
#include "bench/firmfunctions.h"
#include "bench/bulkinsert.h"
#include "platform/db/backend.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "treasury/rates/paracevir.h"
#include "treasury/rates/rates.h"

#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>

using namespace vexa::platform;
using namespace Qt::StringLiterals;

namespace {

const int RowCount = vexa::bench::scaled(10000);
const QDate FirstRate(2024, 1, 1);
const QDate LastRate(2025, 12, 31);
/// The rows' days start before the first rate.
const QDate FirstRow(2023, 12, 20);
const QString Target = QStringLiteral("D");

QDateTime midnight(const QDate &day)
{
    return QDateTime(day, QTime(0, 0), QTimeZone::utc());
}

const QString ParacevirSql = QStringLiteral("SELECT paracevir(T.DOVKOD, :HEDEF, T.TARIH, T.TUTAR) FROM BENCHTUTAR T");

/// The rate of currency `code` on the row's day, as a correlated sub-select.
QString rateOf(const QString &code)
{
    return QStringLiteral("COALESCE((SELECT K.SATIS FROM KUR K WHERE K.DOVKOD = %1 AND %2 "
                          "AND K.TARIH <= T.TARIH ORDER BY K.TARIH DESC LIMIT 1), "
                          "(SELECT K.SATIS FROM KUR K WHERE K.DOVKOD = %1 AND %2 "
                          "AND K.TARIH > T.TARIH ORDER BY K.TARIH LIMIT 1), 1)")
        .arg(code, vexa::treasury::usableRateSql());
}

const QString SubselectSql =
    QStringLiteral("SELECT CASE WHEN T.TUTAR IS NULL OR T.DOVKOD = :HEDEF THEN T.TUTAR ELSE T.TUTAR * %1 / %2 END "
                   "FROM BENCHTUTAR T")
        .arg(rateOf(QStringLiteral("T.DOVKOD")), rateOf(QStringLiteral(":HEDEF")));

void createRows(Database &db)
{
    const SqlDialect &d = db.dialect();
    db.exec(QStringLiteral("CREATE TABLE BENCHTUTAR (REFNO %1 NOT NULL PRIMARY KEY, DOVKOD %2, TARIH %3, TUTAR %1)")
                .arg(d.columnType(QLatin1Char('F'), 0), d.columnType(QLatin1Char('V'), 3),
                     d.columnType(QLatin1Char('D'), 0)));
    Transaction tx(db);
    {
        vexa::bench::BulkInsert rate(db, u"INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES"_s, u"(?, ?, ?, ?)"_s);
        const struct
        {
            const char *code;
            double base;
        } currencies[] = {{"D", 30}, {"E", 33}, {"S", 38}, {"F", 34}};
        int n = 0;
        for (QDate day = FirstRate; day <= LastRate; day = day.addDays(1), ++n) {
            if (day.dayOfWeek() > 5)
                continue;
            for (const auto &c : currencies) {
                const double value = c.base + n * 0.01 + (n % 7) * 0.1;
                rate.add({QString::fromLatin1(c.code), midnight(day), value, value});
            }
        }
        rate.finish();
    }
    const QStringList codes{QStringLiteral("TL"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("S"),
                            QStringLiteral("F")};
    const qint64 days = FirstRow.daysTo(LastRate) + 1;
    vexa::bench::BulkInsert insert(db, u"INSERT INTO BENCHTUTAR (REFNO, DOVKOD, TARIH, TUTAR) VALUES"_s, u"(?, ?, ?, ?)"_s);
    for (int n = 0; n < RowCount; ++n)
        insert.add({double(n + 1), codes[n % codes.size()], midnight(FirstRow.addDays(qint64(n) * 7919 % days)),
                    10 + (n % 1000) * 1.25});
    insert.finish();
    tx.commit();
    // The statistics autovacuum gathers soon after: without them the planner
    // reads every row of a key to sort them instead of walking its index.
    // The rows are read once, as the first run would: that sets PostgreSQL's
    // hint bits, so that no run writes them.
    if (db.backend() == Backend::Postgres) {
        db.exec(QStringLiteral("ANALYZE"));
        for (const QString &table : {u"KUR"_s, u"BENCHTUTAR"_s})
            db.scalar(u"SELECT COUNT(*) FROM "_s + table);
    }
}

/// The amounts as the program converts them: paracevir's SELECT run
/// through the database layer and summed row by row as the client gets them.
double paracevirTotal(Database &db)
{
    Query q(db, ParacevirSql);
    q.bind(QStringLiteral("HEDEF"), Target).exec();
    double total = 0;
    int rows = 0;
    while (q.next()) {
        total += q.value(0).toDouble();
        ++rows;
    }
    if (rows != RowCount)
        qFatal("%d rows instead of %d", rows, RowCount);
    return total;
}

/// The same conversion written out in the statement, run on the raw driver
/// as written: through the layer, PostgreSQL would get SQL Server's place
/// for NULLs in an ordering, and "ORDER BY TARIH DESC NULLS LAST" is an
/// order KUR's index does not give, so each sub-select would read and sort
/// a currency's every rate.
double subselectTotal(vexa::bench::RawStatement &statement)
{
    double total = 0;
    const int rows = statement.run({{QStringLiteral("HEDEF"), Target}},
                                   [&](const vexa::bench::RawRow &row) { total += row.number(0); });
    if (rows != RowCount)
        qFatal("%d rows instead of %d", rows, RowCount);
    return total;
}

/// The last total of either statement on one backend.
struct Agreed
{
    const char *backend = nullptr;
    std::optional<double> total;
    const char *statement = nullptr;
};

void convert(benchmark::State &state, Database &db, const char *statement, bool bare, Agreed &agreed)
{
    double total = 0;
    std::optional<vexa::bench::RawConnection> raw;
    std::optional<vexa::bench::RawStatement> subselects;
    if (bare) {
        raw.emplace(db);
        subselects.emplace(*raw, SubselectSql, vexa::bench::RawStatement::AsWritten);
    }
    for (auto _ : state) {
        total = subselects ? subselectTotal(*subselects) : paracevirTotal(db);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
    if (agreed.total && std::abs(total - *agreed.total) > 1e-9 * std::abs(*agreed.total))
        qFatal("%s: %s total %.6f, %s %.6f", agreed.backend, statement, total, agreed.statement, *agreed.total);
    agreed.total = total;
    agreed.statement = statement;
}

void registerFor(const char *backend, Database &db)
{
    // Each benchmark holds the totals; they are cleared before the databases go.
    auto agreed = std::make_shared<Agreed>();
    agreed->backend = backend;
    const auto converting = [&db, agreed](const char *statement, bool bare) {
        return [&db, agreed, statement, bare](benchmark::State &state) { convert(state, db, statement, bare, *agreed); };
    };
    vexa::bench::registerTimed(backend, {
                                            {"Convert/Paracevir", converting("paracevir", false)},
                                            {"Convert/CorrelatedSubselect", converting("the sub-selects", true)},
                                        });
}

} // namespace

int main(int argc, char **argv)
{
    return vexa::bench::runWithFirmFunctions(argc, argv, {vexa::treasury::paracevirFunction()}, createRows, registerFor);
}
