// An import file's expenses distributed, on SQLite and on PostgreSQL: a
// file of 10,000 purchase lines over 100 invoices, with ten expenses.
//
// - Apply/applyExpenseDistribution: the apply (the file's lock, its lines
//   and expenses read, every line's share written, the invoices closed and
//   the coefficient written), in one transaction;
// - Apply/BareStatements: the same UPDATEs run bare in one transaction, each
//   prepared once and bound by position, the shares computed beforehand.
//
//     vexa_importdistribution_bench      (target: at most 1.5× the bare statements)
//
// Each run starts from the file undistributed, untimed. The set-up checks
// that both variants leave the same shares.

#include "bench/barequery.h"
#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/firmfunctions.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "orders/imports/importdistribution.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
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

/// The apply's shares, read once it has run: REFNO and share.
QList<QVariantList> appliedShares(Database &db)
{
    QList<QVariantList> shares;
    platform::Query q(db, u"SELECT MASRAFNETTUTAR, REFNO FROM STOKHAR ORDER BY REFNO"_s);
    q.exec();
    while (q.next())
        shares.append({q.value(0), q.value(1)});
    return shares;
}

/// The apply's UPDATEs, prepared once and bound by position.
class Bare
{
public:
    Bare(Database &db, QList<QVariantList> shares, double coefficient)
        : m_db(db)
        , m_shares(std::move(shares))
        , m_coefficient(coefficient)
        , m_share(bench::preparedBare(db, u"UPDATE STOKHAR SET MASRAFNETTUTAR = ? WHERE REFNO = ?"_s))
        , m_invoices(bench::preparedBare(db, u"UPDATE STKFIS SET KAPALI = 'E', ITHKAPATAN = ? WHERE "
                                             "COALESCE(KAPALI, 'H') <> 'E' AND FISNO IN (SELECT FISNO FROM STOKHAR "
                                             "WHERE ITHKODU = ? AND FISTURU = ? AND COALESCE(REFNOK, 0) = 0)"_s))
        , m_file(bench::preparedBare(db, u"UPDATE ITHM SET MKATSAYI = ? WHERE ITHKODU = ?"_s))
    {
    }

    /// The statements in one transaction; the driver's text of the first
    /// that fails, or empty.
    QString run()
    {
        Transaction tx(m_db);
        QString failure;
        for (qsizetype i = 0; failure.isEmpty() && i < m_shares.size(); ++i)
            failure = exec(m_share, m_shares.at(i));
        if (failure.isEmpty())
            failure = exec(m_invoices, {File, File, u"Alış"_s});
        if (failure.isEmpty())
            failure = exec(m_file, {m_coefficient, File});
        if (failure.isEmpty())
            tx.commit();
        return failure;
    }

private:
    static QString exec(QSqlQuery &q, const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        return q.exec() ? QString() : q.lastError().text();
    }

    Database &m_db;
    QList<QVariantList> m_shares;
    double m_coefficient;
    QSqlQuery m_share, m_invoices, m_file;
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
        if (const QString failure = runs.bare->run(); !failure.isEmpty()) {
            state.SkipWithError(failure.toUtf8().constData());
            return;
        }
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
    const double coefficient = db.scalar(u"SELECT MKATSAYI FROM ITHM"_s).toDouble();
    runs->bare = std::make_unique<Bare>(session.DBConn, appliedShares(db), coefficient);
    reopen(db);
    if (const QString failure = runs->bare->run(); !failure.isEmpty())
        qFatal("%s: %s", backend, qPrintable(failure));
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
