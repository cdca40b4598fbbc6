// The movement report against the ordered SELECT it rests on, on SQLite and
// on PostgreSQL: 100,000 movements of 200 accounts in three currencies over
// ten years, every one listed with its running balances, against the bare
// SELECT of the same columns in the same order walked with QSqlQuery,
// reading every value.
//
//     vexa_movementreport_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that the report lists every movement and that its local
// balance is the bare walk's sum.

#include "bench/benchsize.h"
#include "accounts/movementreport/movementreport.h"
#include "bench/barequery.h"
#include "bench/benchmain.h"
#include "bench/bulkinsert.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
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

constexpr int Accounts = 200;
const int Movements = vexa::bench::scaled(100000);
const QDate FirstDay(2015, 1, 1);
const QDate LastDay(2024, 12, 31);

void createMovements(Database &db)
{
    platform::Transaction tx(db);
    const char *currencies[] = {"TL", "TL", "USD", "EUR"};
    const double rates[] = {1, 1, 32, 35};
    const qint64 days = FirstDay.daysTo(LastDay) + 1;
    bench::BulkInsert insert(db, u"INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA, "
                                 "OZELKOD, CEVRAK, CACIKLAMA) VALUES"_s,
                             u"(?, ?, ?, ?, ?, ?, ?, 'F', 'C', ?, ?, ?)"_s);
    for (int n = 0; n < Movements; ++n) {
        const int c = n % 4;
        const double amount = 10 + (n % 1000) * 1.25;
        // Keys out of date order, so that the ORDER BY has work to do.
        insert.add({double((n * 7919) % Movements + 1), platform::civilDateTime(FirstDay.addDays(qint64(n) * days / Movements)),
                    u"A%1"_s.arg(n * 7 % Accounts, 3, 10, QLatin1Char('0')), n % 3 == 0 ? u"A"_s : u"B"_s, amount, amount * rates[c],
                    QString::fromLatin1(currencies[c]), u"K%1"_s.arg(n % 5), u"FT-%1"_s.arg(n), u"Fatura %1"_s.arg(n)});
    }
    insert.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(QStringLiteral("ANALYZE"));
}

const QString BareSelect = QStringLiteral(
    "SELECT C.CREFNO, C.HTARIH, C.KODU, C.CEVRAK, C.ICINSI, C.CACIKLAMA, C.BA, C.TUTAR, C.DOVKOD, C.TUTARTL "
    "FROM CARIHAR C ORDER BY C.HTARIH, C.CREFNO");

/// Walks the bare SELECT, reading every value; gives the rows and their
/// local balance.
std::pair<int, double> bareWalk(QSqlQuery &q)
{
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    int rows = 0;
    double balance = 0;
    while (q.next()) {
        for (int i = 0; i < 9; ++i)
            benchmark::DoNotOptimize(q.value(i));
        const double tl = q.value(9).toDouble();
        balance += q.value(6).toString() == QLatin1String("A") ? tl : -tl;
        ++rows;
    }
    q.finish();
    return {rows, balance};
}

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
        core::Formats &f = workstation.session.slot<core::Formats>();
        f.DovKod1 = QStringLiteral("TL");
        f.DovKod2 = QStringLiteral("USD");
        f.DovKod3 = QStringLiteral("GBP");
        f.DovKod4 = QStringLiteral("EUR");
        f.CarDec = 2;
    }
    bench::Workstation workstation;
};

void report(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(accounts::runMovementReport(runs.workstation.session, accounts::MovementReportOptions{}));
}

void bareSelect(benchmark::State &state, Runs &runs)
{
    QSqlQuery q = bench::preparedBare(runs.workstation.session.DBConn, BareSelect);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareWalk(q));
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        QSqlQuery q = bench::preparedBare(runs->workstation.session.DBConn, BareSelect);
        const auto [rows, balance] = bareWalk(q);
        const accounts::MovementReport r = accounts::runMovementReport(runs->workstation.session, {});
        if (r.count() != Movements || rows != Movements)
            qFatal("%s: the report lists %d, the bare walk %d movements", backend, r.count(), rows);
        if (std::abs(r.localBalance() - balance) > 1e-3)
            qFatal("%s: the report closes at %.2f, the bare walk at %.2f", backend, r.localBalance(), balance);
    }
    bench::registerTimed(backend, runs,
                         {
                             {"MovementReport/BareOrderedSelect", bareSelect},
                             {"MovementReport/RunningBalances", report},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createMovements, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
