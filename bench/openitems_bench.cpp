// The open-item allocation of the collection lists against the ordered
// SELECT it rests on, on SQLite and on PostgreSQL: 50,000 movements of
// 2,000 accounts over ten years, two debits to a credit, every account's
// debit balance laid over its debits newest first, against the same
// statement on the raw driver with the allocation made in plain doubles.
//
//     vexa_openitems_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that the walk and the allocation read the same rows and
// that the open parts add up to the accounts' debit balances.

#include "bench/benchsize.h"
#include "accounts/collections/openitemsquery.h"
#include "bench/benchmain.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::Query;

namespace {

constexpr int Accounts = 2000;
const int Movements = vexa::bench::scaled(50000);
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

/// An open item as the bare walk keeps it.
struct BareItem
{
    QString KODU;
    double CREFNO = 0;
    qint64 HTARIH = 0, CVADE = 0;
    QString CEVRAK, BA, CACIKLAMA;
    qint64 GUN = 0;
    double TUTARTL = 0, TOPVADETUT = 0;
};

/// The allocation's own statement on the raw driver, the allocation in
/// plain doubles as the collection lists make it: each account's rounded
/// debit balance laid over its debits newest first, an item kept for each
/// open part with its due days and weighted amount, an account's items
/// turned into date order; the rest of a row read only while the balance is
/// not covered. Gives the rows and the sum of the accounts' balances.
std::pair<int, double> bareWalk(bench::RawConnection &raw, const Runs &runs)
{
    constexpr qint64 Day = 86400000;
    const qint64 reportDay = platform::civilDateTime(everyDebit().reportDate).toMSecsSinceEpoch() / Day;
    // Day 0 of the date system: a CVADE on or before it is no due date.
    const qint64 dayZero = platform::civilDateTime(QDate(1899, 12, 31)).toMSecsSinceEpoch();
    std::vector<BareItem> items;
    std::size_t accountStart = 0;
    QString account;
    double balance = 0, later = 0, balances = 0;
    bool listed = false, first = true;
    int rows = 0;
    raw.run(runs.sql, runs.where.params(), [&](const bench::RawRow &v) {
        ++rows;
        QString kodu = v.text(0);
        if (first || kodu != account) {
            std::reverse(items.begin() + qsizetype(accountStart), items.end());
            accountStart = items.size();
            account = kodu;
            balance = core::Yuvarla(2, v.number(1));
            later = 0;
            listed = balance >= 0;
            first = false;
            if (listed && balance >= 0.01)
                balances += balance;
        }
        if (!listed || later >= balance)
            return;
        const double t = core::Yuvarla(2, v.number(8));
        double open = later <= 0 ? std::min(balance, t) : later < balance ? core::Yuvarla(2, std::min(balance - later, t)) : 0;
        later = core::Yuvarla(2, later + t);
        if (open <= 0)
            return;
        BareItem item;
        item.KODU = std::move(kodu);
        item.CREFNO = v.number(2);
        item.HTARIH = v.dateTime(3);
        item.CVADE = !v.isNull(4) && v.dateTime(4) >= dayZero ? v.dateTime(4) : item.HTARIH;
        item.CEVRAK = v.text(5);
        item.BA = v.text(6);
        item.CACIKLAMA = v.text(7);
        item.GUN = item.CVADE / Day - reportDay;
        item.TUTARTL = open;
        item.TOPVADETUT = core::Yuvarla(2, double(item.GUN) * open);
        items.push_back(std::move(item));
    });
    std::reverse(items.begin() + qsizetype(accountStart), items.end());
    return {rows, balances};
}

void allocation(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(accounts::readOpenItems(runs.workstation.session, everyDebit()));
}

void bareSelect(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareWalk(raw, runs));
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        bench::RawConnection raw(runs->workstation.session.DBConn);
        const auto [rows, balances] = bareWalk(raw, *runs);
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
