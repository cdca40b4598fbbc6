// Keys per second from NoAl against the statement it runs, run bare on the
// raw driver (bench/rawstatements.h), on SQLite and on PostgreSQL; every key
// in its own autocommit statement, as a form takes it. The bare statement
// runs prepared once and executed for every key (the least a client can do;
// NoAl keeps its statement prepared on the connection), and unprepared for
// every key (SQLite: prepared, stepped and finalized; PostgreSQL: sent with
// its value by PQexecParams). The plain increment without NoAl's lift to the
// key table's largest key shows what that lift costs.
//
//     vexa_counters_bench --benchmark_enable_random_interleaving=true
//
// Interleaving spreads SQLite's periodic WAL checkpoints over all variants:
// every variant steps its statement to the end, which lets SQLite
// checkpoint (a statement reset at its returned row commits without).

#include "bench/benchmain.h"
#include "bench/rawstatements.h"
#include "core/counters/keys.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"

#include <benchmark/benchmark.h>


using namespace vexa::platform;

namespace {

constexpr int KeyRows = 1000;

const QString PlainSql = QStringLiteral("UPDATE NOLAR SET FLAGNO = FLAGNO + 1 WHERE FLAG = :FLAG RETURNING FLAGNO");
// The statement NoAl runs for the key table BENCHKEYS.
const QString NoAlSql = QStringLiteral("UPDATE NOLAR SET FLAGNO = COALESCE((SELECT MAX(REFNO) FROM BENCHKEYS "
                                       "WHERE REFNO > COALESCE(NOLAR.FLAGNO, 0)), NOLAR.FLAGNO, 0) + 1 "
                                       "WHERE FLAG = :FLAG RETURNING FLAGNO");

void createTables(Database &db)
{
    const SqlDialect &d = db.dialect();
    db.exec(QStringLiteral("CREATE TABLE NOLAR (FLAG %1 NOT NULL PRIMARY KEY, FLAGNO %2)")
                .arg(d.columnType(QLatin1Char('V'), 50), d.columnType(QLatin1Char('F'), 0)));
    db.exec(QStringLiteral("CREATE TABLE BENCHKEYS (REFNO %1 NOT NULL PRIMARY KEY, ACIKLAMA %2)")
                .arg(d.columnType(QLatin1Char('F'), 0), d.columnType(QLatin1Char('V'), 50)));
    Query insert(db, QStringLiteral("INSERT INTO BENCHKEYS (REFNO, ACIKLAMA) VALUES (:REFNO, :ACIKLAMA)"));
    Transaction tx(db);
    for (int i = 1; i <= KeyRows; ++i)
        insert.bind(QStringLiteral("REFNO"), double(i))
            .bind(QStringLiteral("ACIKLAMA"), QStringLiteral("satır %1").arg(i))
            .exec();
    tx.commit();
    for (const char *flag : {"ONCE", "EACH", "PLAIN"})
        db.exec(QStringLiteral("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES (:FLAG, 0)"),
                {{QStringLiteral("FLAG"), QString(QLatin1String(flag))}});
}

/// One key from the bare statement, its new number read; the statement
/// steps to its end, as NoAl runs it: on SQLite only a statement that
/// finished stepping lets the write-ahead log be checkpointed.
void runBare(vexa::bench::RawStatement &statement, const char *flag)
{
    double key = 0;
    statement.run({{QStringLiteral("FLAG"), QString::fromLatin1(flag)}},
                  [&](const vexa::bench::RawRow &row) { key = row.number(0); });
    if (key <= 0)
        qFatal("no key for %s", flag);
    benchmark::DoNotOptimize(key);
}

void preparedOnce(benchmark::State &state, Database *db, const QString *sql, const char *flag)
{
    vexa::bench::RawConnection raw(*db);
    vexa::bench::RawStatement &statement = raw.statement(*sql);
    for (auto _ : state)
        runBare(statement, flag);
    state.SetItemsProcessed(state.iterations());
}

void unpreparedEachTime(benchmark::State &state, Database *db)
{
    vexa::bench::RawConnection raw(*db);
    for (auto _ : state) {
        vexa::bench::RawStatement statement(raw, NoAlSql, vexa::bench::RawStatement::Unprepared);
        runBare(statement, "EACH");
    }
    state.SetItemsProcessed(state.iterations());
}

void noAl(benchmark::State &state, Database *db)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            vexa::core::NoAlConn(*db, QStringLiteral("BENCHREFNO"), QStringLiteral("BENCHKEYS"), QStringLiteral("REFNO")));
    state.SetItemsProcessed(state.iterations());
}

void registerFor(const char *backend, Database &db)
{
    Database *on = &db;
    vexa::bench::registerTimed(backend,
                               {
                                   {"Keys/NoAl", [on](benchmark::State &state) { noAl(state, on); }},
                                   {"Keys/BarePreparedOnce", [on](benchmark::State &state) { preparedOnce(state, on, &NoAlSql, "ONCE"); }},
                                   {"Keys/BareUnpreparedEachTime", [on](benchmark::State &state) { unpreparedEachTime(state, on); }},
                                   {"Keys/PlainIncrementPreparedOnce",
                                    [on](benchmark::State &state) { preparedOnce(state, on, &PlainSql, "PLAIN"); }},
                               },
                               benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char **argv)
{
    return vexa::bench::runOnBothBackends(argc, argv, createTables, registerFor);
}
