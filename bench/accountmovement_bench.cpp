// The account-movement service against the statements it stands for, on
// SQLite and on PostgreSQL:
//
// - Replace: one source's 1,000 new movements written by
//   AccountMovements::replace in one transaction, against its statements on
//   the raw driver: the source's stored rows read, the posted-voucher
//   check's parameter and 1,000 INSERTs of the same rows, each with its key
//   from the counter's statement.
// - Balance: one account's local balance among 100,000 movements of 1,000
//   accounts through localBalance, against the same SUM over the KODU index
//   on the raw driver.
//
//     vexa_accountmovement_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that both balances agree for every account.

#include "bench/benchsize.h"
#include "accounts/balances/accountbalance.h"
#include "accounts/movements/accountmovements.h"
#include "bench/benchmain.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/rawsteps.h"
#include "bench/workstation.h"
#include "core/counters/keys.h"
#include "core/settings/formats.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QHash>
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
                                       "COALESCE(SUM(CASE WHEN BA='B' THEN TUTARTL END),0) FROM CARIHAR WHERE (KODU = :KODU)");

double bareBalance(bench::RawConnection &raw, const QString &account)
{
    return raw.number(BareSum, {{u"KODU"_s, account}});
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

/// The replace's statements on the raw driver in one transaction: the
/// source's stored rows read (none), the posted-voucher check's parameter,
/// then for each row its key from the counter and its INSERT.
void bareInserts(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    const QStringList columns = QStringLiteral("CREFNO,HTARIH,KODU,BA,TUTAR,TUTARTL,DOVKOD,ICINSI,KA,CEVRAK,CACIKLAMA,CVADE,"
                                               "KHKODU,KHREFNO,OZELKOD,OZELKOD2,PRJNO,KASAKOD,MASKOD,MUHKODU,MASMERKOD,"
                                               "MHFISNO,YETKIKODU,CFISNO,FISNO,BREFNO,KREFNO,AKTAR2")
                                    .split(QLatin1Char(','));
    const QString stored = u"SELECT %1 FROM CARIHAR WHERE ((KA = :KA) AND (FISNO = :FISNO))"_s.arg(columns.join(u','));
    const QString insert = u"INSERT INTO CARIHAR (%1) VALUES (:%2)"_s.arg(columns.join(u','), columns.join(u",:"_s));
    for (auto _ : state) {
        bench::RawTransaction tx(raw);
        const double invoice = runs.nextInvoice++;
        QHash<double, QVariantList> old;
        raw.run(stored, {{u"KA"_s, u"F"_s}, {u"FISNO"_s, invoice}},
                [&](const bench::RawRow &row) { old.insert(row.number(0), row.values()); });
        benchmark::DoNotOptimize(raw.readAll(u"SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"_s,
                                            {{u"PARKOD"_s, u"MUH_ENT_KONT"_s}}));
        for (const accounts::AccountMovement &m : std::as_const(runs.rows)) {
            const QVariant none;
            const QVariantList values{bench::rawKey(raw, u"CREFNO"_s, u"CARIHAR"_s, u"CREFNO"_s),
                                      m.HTARIH, m.KODU, m.BA, m.TUTAR, m.TUTARTL, m.DOVKOD, m.ICINSI, QStringLiteral("F"),
                                      m.CEVRAK, m.CACIKLAMA, QVariant(QMetaType(QMetaType::QDateTime)), none, 0.0, none, none,
                                      0.0, none, none, none, none, 0.0, none, 0.0, invoice, 0.0, 0.0, none};
            raw.runPositional(insert, values);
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
    bench::RawConnection raw(runs.workstation.session.DBConn);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bareBalance(raw, accountCode(i++ % Accounts)));
}

void registerFor(const char *backend, Database &db)
{
    // Each benchmark holds the runs; they are cleared before the databases go.
    auto runs = std::make_shared<Runs>(db);
    {
        bench::RawConnection raw(runs->workstation.session.DBConn);
        for (int a = 0; a < Accounts; ++a) {
            const double bare = bareBalance(raw, accountCode(a));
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
