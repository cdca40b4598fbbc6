// The account-movement service against the statements it stands for, on
// SQLite and on PostgreSQL:
//
// - Replace: one source's 1,000 new movements written by
//   AccountMovements::replace in one transaction, against 1,000 bare
//   prepared INSERTs of the same rows, each with its NoAl key.
// - Balance: one account's local balance among 100,000 movements of 1,000
//   accounts through localBalance, against the bare SUM over the KODU index.
//
//     vexa_accountmovement_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that both balances agree for every account.

#include "bench/benchsize.h"
#include "accounts/balances/accountbalance.h"
#include "accounts/movements/accountmovements.h"
#include "bench/barequery.h"
#include "bench/benchmain.h"
#include "bench/bulkinsert.h"
#include "bench/workstation.h"
#include "core/counters/keys.h"
#include "core/settings/formats.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::Query;
using platform::Transaction;

namespace {

constexpr int Accounts = 1000;
const int Movements = vexa::bench::scaled(100000);
constexpr int RowsPerSource = 1000;

QString accountCode(int i)
{
    return QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0'));
}

accounts::AccountMovement movement(int n, const QString &account)
{
    accounts::AccountMovement m;
    m.HTARIH = platform::civilDateTime(QDate(2024, 1, 1).addDays(n % 360));
    m.KODU = account;
    m.BA = n % 3 == 0 ? QStringLiteral("A") : QStringLiteral("B");
    m.TUTAR = m.TUTARTL = 10 + (n % 1000) * 1.25;
    m.DOVKOD = QStringLiteral("TL");
    m.ICINSI = QStringLiteral("F");
    m.CEVRAK = QStringLiteral("FT-%1").arg(n);
    m.CACIKLAMA = QStringLiteral("Fatura %1").arg(n);
    return m;
}

void createMovements(Database &db)
{
    Transaction tx(db);
    bench::BulkInsert insert(db, u"INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA) VALUES"_s,
                             u"(?, ?, ?, ?, ?, ?, ?, ?, 'F')"_s);
    for (int n = 0; n < Movements; ++n) {
        const accounts::AccountMovement m = movement(n, accountCode(n % Accounts));
        insert.add({double(n + 1), m.HTARIH, m.KODU, m.BA, m.TUTAR, m.TUTARTL, m.DOVKOD, m.ICINSI});
    }
    insert.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(QStringLiteral("ANALYZE"));
}

const QString BareSum = QStringLiteral("SELECT COALESCE(SUM(CASE WHEN BA='A' THEN TUTARTL END),0) - "
                                       "COALESCE(SUM(CASE WHEN BA='B' THEN TUTARTL END),0) FROM CARIHAR WHERE KODU = :KODU");

double bareBalance(QSqlQuery &q, const QString &account)
{
    q.bindValue(QStringLiteral(":KODU"), account);
    if (!q.exec() || !q.next())
        qFatal("%s", qPrintable(q.lastError().text()));
    const double balance = q.value(0).toDouble();
    q.finish();
    return balance;
}

/// The state of one backend's runs: a workstation and the next invoice number.
struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
        workstation.session.slot<core::Formats>().DovKod1 = QStringLiteral("TL");
    }
    bench::Workstation workstation;
    double nextInvoice = 1;
    QList<accounts::AccountMovement> rows = [] {
        QList<accounts::AccountMovement> rows;
        for (int n = 0; n < RowsPerSource; ++n)
            rows.append(movement(n, QStringLiteral("R1")));
        return rows;
    }();
};

void replaceRows(benchmark::State &state, Runs &runs)
{
    core::Session &session = runs.workstation.session;
    accounts::AccountMovements service(session);
    for (auto _ : state) {
        Transaction tx(session.DBConn);
        const auto source = accounts::MovementSource::linked(QStringLiteral("F"), QStringLiteral("FISNO"), runs.nextInvoice++);
        benchmark::DoNotOptimize(service.replace(source, runs.rows));
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * RowsPerSource);
}

void bareInserts(benchmark::State &state, Runs &runs)
{
    core::Session &session = runs.workstation.session;
    QSqlQuery insert(session.DBConn.handle());
    const QStringList columns = QStringLiteral("CREFNO,HTARIH,KODU,BA,TUTAR,TUTARTL,DOVKOD,ICINSI,KA,CEVRAK,CACIKLAMA,CVADE,"
                                               "KHKODU,KHREFNO,OZELKOD,OZELKOD2,PRJNO,KASAKOD,MASKOD,MUHKODU,MASMERKOD,"
                                               "MHFISNO,YETKIKODU,CFISNO,FISNO,BREFNO,KREFNO,AKTAR2")
                                    .split(QLatin1Char(','));
    insert.prepare(QStringLiteral("INSERT INTO CARIHAR (%1) VALUES (:%2)")
                       .arg(columns.join(QLatin1Char(',')), columns.join(QStringLiteral(",:"))));
    for (auto _ : state) {
        Transaction tx(session.DBConn);
        const double invoice = runs.nextInvoice++;
        for (const accounts::AccountMovement &m : std::as_const(runs.rows)) {
            const QVariant none;
            const QVariantList values{core::NoAl(session, QStringLiteral("CREFNO"), QStringLiteral("CARIHAR"), QStringLiteral("CREFNO")),
                                      m.HTARIH, m.KODU, m.BA, m.TUTAR, m.TUTARTL, m.DOVKOD, m.ICINSI, QStringLiteral("F"),
                                      m.CEVRAK, m.CACIKLAMA, QVariant(QMetaType(QMetaType::QDateTime)), none, 0.0, none, none,
                                      0.0, none, none, none, none, 0.0, none, 0.0, invoice, 0.0, 0.0, none};
            for (int i = 0; i < columns.size(); ++i)
                insert.bindValue(i, values[i]);
            if (!insert.exec()) {
                state.SkipWithError(insert.lastError().text().toUtf8().constData());
                return;
            }
        }
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * RowsPerSource);
}

void serviceBalance(benchmark::State &state, Runs &runs)
{
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(accounts::localBalance(runs.workstation.session, accountCode(i++ % Accounts)));
}

void bareSum(benchmark::State &state, Runs &runs)
{
    QSqlQuery q = bench::preparedBare(runs.workstation.session.DBConn, BareSum);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bareBalance(q, accountCode(i++ % Accounts)));
}

void registerFor(const char *backend, Database &db)
{
    // Each benchmark holds the runs; they are cleared before the databases go.
    auto runs = std::make_shared<Runs>(db);
    {
        QSqlQuery q = bench::preparedBare(runs->workstation.session.DBConn, BareSum);
        for (int a = 0; a < Accounts; ++a) {
            const double bare = bareBalance(q, accountCode(a));
            const double service = accounts::localBalance(runs->workstation.session, accountCode(a));
            if (std::abs(bare - service) > 1e-6)
                qFatal("%s: account %d balances %.2f bare, %.2f by the service", backend, a, bare, service);
        }
    }
    bench::registerTimed(backend, runs,
                         {
                             {"Replace/BareInserts", bareInserts},
                             {"Replace/AccountMovements", replaceRows},
                         });
    bench::registerTimed(backend, runs,
                         {
                             {"Balance/BareSum", bareSum},
                             {"Balance/LocalBalance", serviceBalance},
                         }, benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createMovements, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
