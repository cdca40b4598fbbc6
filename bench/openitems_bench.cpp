// The open-item allocation of the collection lists against the ordered
// SELECT it rests on, on SQLite and on PostgreSQL: 100,000 movements of
// 2,000 accounts over ten years, two debits to a credit, every account's
// debit balance laid over its debits newest first, against the bare walk of
// the same statement with QSqlQuery, reading every value.
//
//     vexa_openitems_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that the walk and the allocation read the same rows and
// that the open parts add up to the accounts' debit balances.

#include "bench/benchsize.h"
#include "accounts/collections/openitemsquery.h"
#include "bench/barequery.h"
#include "bench/benchmain.h"
#include "bench/bulkinsert.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::Query;

namespace {

constexpr int Accounts = 2000;
const int Movements = vexa::bench::scaled(100000);
const QDate FirstDay(2015, 1, 1);
const QDate LastDay(2024, 12, 31);

QString accountCode(int n)
{
    return QStringLiteral("A%1").arg(n % Accounts, 4, 10, QLatin1Char('0'));
}

void createMovements(Database &db)
{
    platform::Transaction tx(db);
    bench::BulkInsert card(db, u"INSERT INTO KART (KODU, FIRMA, CKP) VALUES"_s, u"(?, ?, 'K')"_s);
    for (int a = 0; a < Accounts; ++a)
        card.add({accountCode(a), u"Firma %1"_s.arg(a)});
    card.finish();
    const qint64 days = FirstDay.daysTo(LastDay) + 1;
    bench::BulkInsert insert(db, u"INSERT INTO CARIHAR (CREFNO, HTARIH, CVADE, KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, "
                                 "KA, CEVRAK, CACIKLAMA) VALUES"_s,
                             u"(?, ?, ?, ?, ?, ?, ?, 'TL', 'F', 'C', ?, ?)"_s);
    for (int n = 0; n < Movements; ++n) {
        const QDate day = FirstDay.addDays(qint64(n) * days / Movements);
        const double amount = 10 + (n % 1000) * 1.25;
        // Keys out of date order, so that the ORDER BY has work to do; every
        // other movement has a due date.
        insert.add({double((n * 7919) % Movements + 1), platform::civilDateTime(day),
                    n % 2 ? QVariant(platform::civilDateTime(day.addDays(30))) : QVariant(), accountCode(n * 7),
                    n % 3 == 0 ? u"A"_s : u"B"_s, amount, amount, u"FT-%1"_s.arg(n), u"Fatura %1"_s.arg(n)});
    }
    insert.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(QStringLiteral("ANALYZE"));
}

accounts::OpenItemsRequest everyDebit()
{
    accounts::OpenItemsRequest request;
    request.side = accounts::BalanceSide::Debit;
    request.reportDate = QDate(2024, 12, 31);
    return request;
}

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
        , where(accounts::openItemsCondition(everyDebit()))
        , sql(accounts::openItemsSql(accounts::BalanceSide::Debit, where))
    {
        workstation.session.slot<core::Formats>().CarDec = 2;
    }
    bench::Workstation workstation;
    platform::SqlCondition where;
    QString sql;
};

/// Walks the allocation's own statement bare, reading every value; gives
/// the rows and the sum of the accounts' rounded debit balances.
std::pair<int, double> bareWalk(QSqlQuery &q, const Runs &runs)
{
    for (const platform::SqlParam &p : runs.where.params())
        q.bindValue(QLatin1Char(':') + p.name, p.value);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    int rows = 0;
    double balances = 0;
    QString account;
    while (q.next()) {
        for (int i = 2; i < 9; ++i)
            benchmark::DoNotOptimize(q.value(i));
        const QString kodu = q.value(0).toString();
        const double balance = q.value(1).toDouble();
        if (kodu != account && balance >= 0.01)
            balances += core::Yuvarla(2, balance);
        account = kodu;
        ++rows;
    }
    q.finish();
    return {rows, balances};
}

void allocation(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(accounts::readOpenItems(runs.workstation.session, everyDebit()));
}

void bareSelect(benchmark::State &state, Runs &runs)
{
    const Database &firm = runs.workstation.session.DBConn;
    QSqlQuery q = bench::preparedBare(firm, firm.dialect().nativeSql(runs.sql));
    for (auto _ : state)
        benchmark::DoNotOptimize(bareWalk(q, runs));
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        const Database &firm = runs->workstation.session.DBConn;
        QSqlQuery q = bench::preparedBare(firm, firm.dialect().nativeSql(runs->sql));
        const auto [rows, balances] = bareWalk(q, *runs);
        const std::vector<accounts::OpenItem> items = accounts::readOpenItems(runs->workstation.session, everyDebit());
        double open = 0;
        for (const accounts::OpenItem &item : items)
            open += item.TUTARTL;
        if (rows < Movements / 2 || items.empty())
            qFatal("%s: the walk read %d debits, the allocation found %zu open items", backend, rows, items.size());
        if (std::abs(open - balances) > 0.005 * double(Accounts))
            qFatal("%s: the open parts add up to %.2f, the debit balances to %.2f", backend, open, balances);
    }
    bench::registerTimed(backend, runs,
                         {
                             {"OpenItems/BareOrderedSelect", bareSelect},
                             {"OpenItems/Allocation", allocation},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createMovements, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
