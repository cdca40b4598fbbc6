// The account statement against the grouped sum it rests on, on SQLite and
// on PostgreSQL: 200 accounts with 100,000 movements in three currencies
// over ten years, and the statement of every account for the last month
// (its carried-forward amounts, about 850 movements with their running
// balances), against the bare SUM of each account's local balance grouped
// by account over the same movements.
//
//     vexa_accountstatement_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that every account's closing balance in the statement
// is the bare sum's.

#include "bench/benchsize.h"
#include "accounts/statement/accountstatement.h"
#include "bench/barequery.h"
#include "bench/benchmain.h"
#include "bench/bulkinsert.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QHash>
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

QString accountCode(int i)
{
    return QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0'));
}

void createMovements(Database &db)
{
    platform::Transaction tx(db);
    Query card(db, QStringLiteral("INSERT INTO KART (KODU, FIRMA, EMAIL) VALUES (:KODU, :FIRMA, :EMAIL)"));
    for (int a = 0; a < Accounts; ++a)
        card.bind(QStringLiteral("KODU"), accountCode(a))
            .bind(QStringLiteral("FIRMA"), QStringLiteral("Cari %1").arg(a))
            .bind(QStringLiteral("EMAIL"), QStringLiteral("cari%1@ornek.com.tr").arg(a))
            .exec();
    const char *currencies[] = {"TL", "TL", "D", "E"};
    const double rates[] = {1, 1, 32, 35};
    const qint64 days = FirstDay.daysTo(LastDay) + 1;
    bench::BulkInsert insert(db, u"INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA, "
                                 "OZELKOD, CEVRAK, CACIKLAMA) VALUES"_s,
                             u"(?, ?, ?, ?, ?, ?, ?, 'F', 'C', ?, ?, ?)"_s);
    for (int n = 0; n < Movements; ++n) {
        const int c = n % 4;
        const double amount = 10 + (n % 1000) * 1.25;
        insert.add({double(n + 1), platform::civilDateTime(FirstDay.addDays(qint64(n) * days / Movements)),
                    accountCode(n * 7 % Accounts), n % 3 == 0 ? u"A"_s : u"B"_s, amount, amount * rates[c],
                    QString::fromLatin1(currencies[c]), u"K%1"_s.arg(n % 5), u"FT-%1"_s.arg(n), u"Fatura %1"_s.arg(n)});
    }
    insert.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(QStringLiteral("ANALYZE"));
}

const QString BareGroupedSum = QStringLiteral(
    "SELECT KODU, COALESCE(SUM(CASE WHEN BA='A' THEN TUTARTL END),0) - COALESCE(SUM(CASE WHEN BA='B' THEN TUTARTL END),0) "
    "AS BAKIYE FROM CARIHAR WHERE HTARIH < :SON GROUP BY KODU ORDER BY KODU");

QHash<QString, double> bareBalances(QSqlQuery &q)
{
    q.bindValue(QStringLiteral(":SON"), platform::civilDateTime(LastDay.addDays(1)));
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    QHash<QString, double> balances;
    while (q.next())
        balances.insert(q.value(0).toString(), q.value(1).toDouble());
    q.finish();
    return balances;
}

accounts::StatementOptions lastMonth()
{
    accounts::StatementOptions o;
    o.from = QDate(LastDay.year(), LastDay.month(), 1);
    o.to = LastDay;
    return o;
}

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
        core::Formats &f = workstation.session.slot<core::Formats>();
        f.DovKod1 = QStringLiteral("TL");
        f.DovKod2 = QStringLiteral("D");
        f.DovKod3 = QStringLiteral("S");
        f.DovKod4 = QStringLiteral("E");
        f.CarDec = 2;
    }
    bench::Workstation workstation;
};

void statement(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(accounts::runStatement(runs.workstation.session, lastMonth()));
}

void bareSum(benchmark::State &state, Runs &runs)
{
    QSqlQuery q = bench::preparedBare(runs.workstation.session.DBConn, BareGroupedSum);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareBalances(q));
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        QSqlQuery q = bench::preparedBare(runs->workstation.session.DBConn, BareGroupedSum);
        const QHash<QString, double> bare = bareBalances(q);
        const accounts::Statement st = accounts::runStatement(runs->workstation.session, lastMonth());
        // Every account that moved in the month: all of them at the full size.
        const int moved = db.scalar(u"SELECT COUNT(DISTINCT KODU) FROM CARIHAR WHERE HTARIH >= :ILK AND HTARIH < :SON"_s,
                                    {{u"ILK"_s, platform::civilDateTime(lastMonth().from)},
                                     {u"SON"_s, platform::civilDateTime(LastDay.addDays(1))}})
                              .toInt();
        if (st.accounts.size() != moved)
            qFatal("%s: %d accounts in the statement, %d moved in the month", backend, int(st.accounts.size()), moved);
        for (const accounts::StatementAccount &a : st.accounts)
            if (std::abs(a.tbakiye - bare.value(a.KODU)) > 1e-6)
                qFatal("%s: %s closes at %.2f, the bare sum says %.2f", backend, qPrintable(a.KODU), a.tbakiye,
                       bare.value(a.KODU));
    }
    bench::registerTimed(backend, runs,
                         {
                             {"Statement/BareGroupedSum", bareSum},
                             {"Statement/AccountStatement", statement},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createMovements, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
