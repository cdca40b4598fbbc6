// The request list against its SELECT run bare, on SQLite and on
// PostgreSQL: 10,000 approved, open requests of 500 items for 100 accounts,
// one in ten on an order line: the list's statement ("Açık Talepler", its
// account name, remaining quantity, state text and ordered and delivered
// sums) read into the window's rows with the ticks kept, against the same
// SELECT on the raw driver, every column of every row read.
//
//     vexa_requestlist_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that both give the same rows in the same order.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "orders/requests/requestlist.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using orders::requests::RequestFilter;

namespace {

const int Requests = vexa::bench::scaled(10000);
constexpr int Items = 500;
constexpr int Accounts = 100;
constexpr int OrderedEvery = 10;

void createRequests(Database &db)
{
    platform::Transaction tx(db);
    {
        bench::BulkInsert cards(db, u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES"_s, u"(?, ?, 'ADET')"_s);
        for (int n = 0; n < Items; ++n)
            cards.add({u"STK%1"_s.arg(n, 4, 10, QLatin1Char('0')), u"Stok %1"_s.arg(n)});
        cards.finish();
        bench::BulkInsert accounts(db, u"INSERT INTO KART (KODU, FIRMA) VALUES"_s, u"(?, ?)"_s);
        for (int n = 0; n < Accounts; ++n)
            accounts.add({u"C%1"_s.arg(n, 3, 10, QLatin1Char('0')), u"Firma %1"_s.arg(n)});
        accounts.finish();
    }
    bench::BulkInsert requests(db,
                               u"INSERT INTO TALEP (REFNO, TAKIPREFNO, TARIH, KODU, STOKKOD, MIKTAR, BIRIM, BCARPAN, "
                               "KARSILANAN, KARSILAMATURU, TALEPONAY, KAPALI, TALEPEDEN, ACIKLAMA) VALUES"_s,
                               u"(?, ?, ?, ?, ?, 10, 'ADET', 1, ?, 'S', 'Onaylandı', ?, 'P1', 'Atölye')"_s);
    const QDate first(2024, 1, 1);
    for (int n = 1; n <= Requests; ++n)
        requests.add({double(n), u"C_%1"_s.arg(n / 3), platform::civilDateTime(first.addDays(n % 360), QTime(9, 0)),
                      u"C%1"_s.arg(n % Accounts, 3, 10, QLatin1Char('0')),
                      u"STK%1"_s.arg(n % Items, 4, 10, QLatin1Char('0')), double(n % 4), n % 4 == 0 ? u"H"_s : u"K"_s});
    requests.finish();
    bench::BulkInsert orders(db, u"INSERT INTO SIPH (SIPHNO, SIPNO, STOKKOD, MIKTAR, BCARPAN, TESLIMEDILEN, TALEPNO) VALUES"_s,
                             u"(?, 1, ?, 5, 1, 2, ?)"_s);
    for (int n = OrderedEvery; n <= Requests; n += OrderedEvery)
        orders.add({double(n), u"STK%1"_s.arg(n % Items, 4, 10, QLatin1Char('0')), double(n)});
    orders.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(u"ANALYZE"_s);
}

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
    }
    bench::Workstation workstation;
};

const orders::requests::RequestListStatement &listStatement()
{
    static const orders::requests::RequestListStatement statement =
        orders::requests::requestListStatement({.filter = RequestFilter::Open});
    return statement;
}

/// The list as the window reads it: its rows' keys in order.
QList<double> listed(Runs &runs)
{
    orders::requests::RequestList list(runs.workstation.session);
    list.nxFilter = RequestFilter::Open;
    list.SorguAc();
    const platform::Dataset &rows = list.taleplist();
    QList<double> keys;
    keys.reserve(rows.recordCount());
    const int key = rows.fieldByName(u"REFNO"_s).index();
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
        keys << rows.floatAt(recNo, key);
    return keys;
}

/// The list's statement on the raw driver, every column of every row read
/// (the window reads it outside a transaction): the keys in order.
QList<double> bare(bench::RawConnection &raw)
{
    return raw.readList(listStatement().sql, listStatement().params, u"REFNO"_s, false);
}

void windowList(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(listed(runs));
    state.SetItemsProcessed(state.iterations() * Requests);
}

void bareSelect(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(raw));
    state.SetItemsProcessed(state.iterations() * Requests);
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        bench::RawConnection raw(runs->workstation.session.DBConn);
        const QList<double> expected = bare(raw), got = listed(*runs);
        if (got.size() != Requests || got != expected)
            qFatal("%s: %d rows in the list, %d in the bare SELECT, %d expected", backend, int(got.size()),
                   int(expected.size()), Requests);
    }
    bench::registerTimed(backend, runs,
                         {
                             {"RequestList/BareSelect", bareSelect},
                             {"RequestList/Window", windowList},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createRequests, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
