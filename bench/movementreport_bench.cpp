// The movement report against the ordered SELECT it rests on, on SQLite and
// on PostgreSQL: 100,000 movements of 200 accounts in three currencies over
// ten years, every one listed with its running balances, against the same
// two statements (the server's clock, the ordered SELECT) on the raw driver,
// every row kept in a plain struct with its running balance in its currency.
//
//     vexa_movementreport_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that the report lists every movement and that its local
// balance is the bare walk's sum.

#include "bench/benchsize.h"
#include "accounts/movementreport/movementreport.h"
#include "bench/benchmain.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QStringList>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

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

/// A listed movement as the bare walk keeps it.
struct BareRow
{
    double CREFNO = 0;
    qint64 HTARIH = 0;
    QString KODU, CEVRAK, ICINSI, CACIKLAMA, BA;
    double TUTAR = 0;
    QString DOVKOD;
    double TUTARTL = 0, balance = 0;
};

/// The report's two statements on the raw driver (the server's clock and
/// the ordered SELECT), every row kept with its running balance in its
/// currency and the local balance summed, in plain doubles; gives the rows
/// and the local balance.
std::pair<int, double> bareWalk(bench::RawConnection &raw)
{
    const QStringList currencies{u"TL"_s, u"USD"_s, u"GBP"_s, u"EUR"_s};
    double credit[4] = {}, debit[4] = {};
    double balance = 0;
    std::vector<BareRow> rows;
    benchmark::DoNotOptimize(raw.scalar(u"SELECT GETDATE() AS BUGUN"_s));
    raw.run(BareSelect, {}, [&](const bench::RawRow &v) {
        BareRow r{v.number(0), v.dateTime(1), v.text(2), v.text(3), v.text(4), v.text(5), v.text(6), v.number(7), v.text(8),
                  v.number(9)};
        const bool isCredit = r.BA == u"A"_s;
        balance += isCredit ? r.TUTARTL : -r.TUTARTL;
        const qsizetype c = currencies.indexOf(r.DOVKOD);
        if (c >= 0)
            (isCredit ? credit : debit)[c] += r.TUTAR;
        r.balance = c >= 0 ? credit[c] - debit[c] : 0;
        rows.push_back(std::move(r));
    });
    return {int(rows.size()), balance};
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
    bench::RawConnection raw(runs.workstation.session.DBConn);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareWalk(raw));
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        bench::RawConnection raw(runs->workstation.session.DBConn);
        const auto [rows, balance] = bareWalk(raw);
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
