// An import file's expenses distributed, on SQLite and on PostgreSQL: a
// file of 10,000 purchase lines over 100 invoices, with ten expenses.
//
// - Apply/applyExpenseDistribution: the apply (the file's lock, its lines
//   and expenses read, every line's share written, the invoices closed and
//   the coefficient written), in one transaction;
// - Apply/BareStatements: the same statements on the raw driver (the
//   file's lock, the lines and expenses read, the shares, the invoices and
//   the coefficient written), the shares taken in plain doubles.
//
//     vexa_importdistribution_bench      (target: at most 1.5× the bare statements)
//
// Each run starts from the file undistributed, untimed. The set-up checks
// that both variants leave the same shares.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawlines.h"
#include "bench/firmfunctions.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "orders/imports/importdistribution.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"

#include <QSqlError>
#include "core/locks/workstationsession.h"
#include "core/text/rounding.h"
#include <vector>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::Transaction;

namespace {

const int Lines = bench::scaled(10000);
const int Invoices = std::max(1, Lines / 100);
const QString File = u"ITH-1"_s;

void createRows(Database &db)
{
    Transaction tx(db);
    db.exec(u"INSERT INTO ITHM (ITHKODU, ITHSIPTUTAR, DOVKOD, DOVKUR, MKATSAYI) VALUES (:K, 250000, 'USD', 30, 0)"_s,
            {{u"K"_s, File}});
    bench::BulkInsert invoices(db, u"INSERT INTO STKFIS (FISNO, FISTURU, KAPALI) VALUES"_s, u"(?, 'Alış', 'H')"_s);
    for (int f = 1; f <= Invoices; ++f)
        invoices.add({double(f)});
    invoices.finish();
    bench::BulkInsert lines(db, u"INSERT INTO STOKHAR (REFNO, FISNO, ITHKODU, FISTURU, STOKKOD, NETTUTAR, MASRAFNETTUTAR) "
                                "VALUES"_s,
                            u"(?, ?, ?, 'Alış', ?, ?, 0)"_s);
    for (int n = 1; n <= Lines; ++n)
        lines.add({double(n), double(1 + (n - 1) % Invoices), File, u"M%1"_s.arg(n % 500), 100.0 + n % 37});
    lines.finish();
    bench::BulkInsert expenses(db, u"INSERT INTO ITHMS (REFNO, ITHKODU, DOVKOD, DOVKUR, TUTAR, TUTARTL) VALUES"_s,
                               u"(?, ?, 'TL', 1, ?, ?)"_s);
    for (int e = 1; e <= 10; ++e)
        expenses.add({double(e), File, 1234.5 * e, 1234.5 * e});
    expenses.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(u"ANALYZE"_s);
}

void reopen(Database &db)
{
    Transaction tx(db);
    db.exec(u"UPDATE STOKHAR SET MASRAFNETTUTAR = 0"_s);
    db.exec(u"UPDATE STKFIS SET KAPALI = 'H', ITHKAPATAN = NULL"_s);
    db.exec(u"UPDATE ITHM SET MKATSAYI = 0"_s);
    tx.commit();
}

/// The apply's statements on the raw driver: the file's record lock taken
/// in a transaction of its own, then in one transaction the file's expense
/// lock, the purchase lines' net amounts read, the expenses summed, each
/// line's share written, the invoices closed, the file read and its
/// coefficient written; the lock released. The shares and the coefficient
/// taken in plain doubles, rounded by the one rounding routine.
class Bare
{
public:
    Bare(core::Session &session)
        : m_raw(session.DBConn)
        , m_lock(m_raw, u"ITHM"_s, File, session.KullaniciKodu, session.Bugun, core::workstationSessionId(session))
    {
    }

    void run()
    {
        const QString lines = u"(ITHKODU = :ITHKODU AND FISTURU = :FISTURU AND COALESCE(REFNOK, 0) = 0)"_s;
        const platform::SqlParams ofFile{{u"ITHKODU"_s, File}}, ofLines{{u"ITHKODU"_s, File}, {u"FISTURU"_s, u"Alış"_s}};
        m_lock.take();
        {
            bench::RawTransaction tx(m_raw);
            m_raw.lockUntilTransactionEnds(u"ITHMASRAF:"_s + File);
            std::vector<std::pair<double, double>> nets;
            double total = 0;
            m_raw.run(u"SELECT REFNO, NETTUTAR FROM STOKHAR WHERE %1 ORDER BY REFNO"_s.arg(lines), ofLines,
                      [&](const bench::RawRow &row) {
                          nets.emplace_back(row.number(0), row.number(1));
                          total += row.number(1);
                      });
            const double expenses = m_raw.number(u"SELECT COALESCE(SUM(TUTARTL), 0) FROM ITHMS WHERE ITHKODU = :ITHKODU"_s, ofFile);
            for (const auto &[refno, net] : nets)
                m_raw.run(u"UPDATE STOKHAR SET MASRAFNETTUTAR = :MASRAFNETTUTAR WHERE REFNO = :REFNO"_s,
                          {{u"MASRAFNETTUTAR"_s, core::Yuvarla(2, net / total * expenses)}, {u"REFNO"_s, refno}});
            m_raw.run(u"UPDATE STKFIS SET KAPALI = 'E', ITHKAPATAN = :ITHKODU WHERE COALESCE(KAPALI, 'H') <> 'E' AND FISNO IN "
                      "(SELECT FISNO FROM STOKHAR WHERE %1)"_s.arg(lines),
                      ofLines);
            double coefficient = 0;
            m_raw.run(u"SELECT ITHSIPTUTAR, DOVKOD, DOVKUR FROM ITHM WHERE ITHKODU = :ITHKODU"_s, ofFile,
                      [&](const bench::RawRow &row) {
                          const bool local = row.text(1).trimmed() == u"TL"_s || row.number(2) <= 0;
                          const double amount = local ? row.number(0) : row.number(0) * row.number(2);
                          coefficient = expenses > 0 && amount > 0 ? core::Yuvarla(2, expenses / amount + 1) : 0;
                      });
            m_raw.run(u"UPDATE ITHM SET MKATSAYI = :MKATSAYI WHERE ITHKODU = :ITHKODU"_s,
                      ofFile + platform::SqlParams{{u"MKATSAYI"_s, coefficient}});
            tx.commit();
        }
        m_lock.release();
    }

private:
    bench::RawConnection m_raw;
    bench::RawRecordLock m_lock;
};

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
        core::Formats &formats = workstation.session.slot<core::Formats>();
        formats.CarDec = 2;
        formats.DovKod1 = u"TL"_s;
    }

    bench::Workstation workstation;
    std::unique_ptr<Bare> bare;
};

void bareStatements(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        bench::pauseTiming(state);
        reopen(runs.workstation.session.DBConn);
        bench::resumeTiming(state);
        runs.bare->run();
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void apply(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        bench::pauseTiming(state);
        reopen(runs.workstation.session.DBConn);
        bench::resumeTiming(state);
        orders::applyExpenseDistribution(runs.workstation.session, File);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

/// What a run leaves: the shares, the closed invoices and the coefficient.
double footprint(Database &db)
{
    return db.scalar(u"SELECT (SELECT SUM(MASRAFNETTUTAR) FROM STOKHAR) + "
                     "(SELECT COUNT(*) FROM STKFIS WHERE KAPALI = 'E') + (SELECT SUM(MKATSAYI) FROM ITHM)"_s)
        .toDouble();
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    core::Session &session = runs->workstation.session;
    reopen(db);
    orders::applyExpenseDistribution(session, File);
    const double byApply = footprint(db);
    runs->bare = std::make_unique<Bare>(session);
    reopen(db);
    runs->bare->run();
    const double byBare = footprint(db);
    if (byApply <= 0 || std::abs(byBare - byApply) > 1e-6)
        qFatal("%s: the apply left %f, the bare statements %f", backend, byApply, byBare);
    bench::registerTimed(backend, runs,
                         {{"Apply/BareStatements", bareStatements}, {"Apply/applyExpenseDistribution", apply}});
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runWithFirmFunctions(argc, argv, {}, createRows, registerFor);
}
