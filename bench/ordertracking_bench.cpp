// The order tracking list against its SELECT run bare, on SQLite and on
// PostgreSQL: 20,000 order lines of 4,000 items on 2,000 orders of 500
// accounts (four received orders in five, some cancelled, approved or
// closed; the given orders' lines ordered for received lines), 8,000
// movement lines in two depots and 2,000 follow-up steps, listed as the
// menu's received list opens (every open line, with its balances,
// reservations, counter orders, steps and states): the statement read by
// the window's list (TrackingList), against the same SELECT on the raw
// driver in a reading transaction, as the list reads it, every column of
// every row read.
//
//     vexa_ordertracking_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that both give the same lines in the same order.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "orders/followup/trackinglist.h"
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

namespace {

const int Lines = vexa::bench::scaled(20000);
const int Items = vexa::bench::scaled(4000);
constexpr int LinesPerOrder = 10;
constexpr int Accounts = 500;
constexpr int MovementsPerItem = 2;
/// One line in this many has passed a follow-up step.
constexpr int StepEvery = 10;

QString item(int n)
{
    return u"STK%1"_s.arg(n % Items, 5, 10, QLatin1Char('0'));
}

bool receivedOrder(int order)
{
    return order % 5 != 0;
}

void createOrders(Database &db)
{
    platform::Transaction tx(db);
    db.exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez'), ('D2', 'Şube')"_s);
    {
        bench::BulkInsert cards(db, u"INSERT INTO STOK (STOKKOD, CINSI, SGRUP1, MARKA, UGRUBU) VALUES"_s, u"(?, ?, ?, ?, ?)"_s);
        for (int n = 0; n < Items; ++n)
            cards.add({item(n), u"Stok %1"_s.arg(n), u"G%1"_s.arg(n % 10), u"Marka %1"_s.arg(n % 7), u"U%1"_s.arg(n % 3)});
        cards.finish();
        bench::BulkInsert accounts(db, u"INSERT INTO KART (KODU, FIRMA, GRKOD) VALUES"_s, u"(?, ?, ?)"_s);
        for (int n = 0; n < Accounts; ++n)
            accounts.add({u"C%1"_s.arg(n, 3, 10, QLatin1Char('0')), u"Firma %1"_s.arg(n), u"GR%1"_s.arg(n % 5)});
        accounts.finish();
    }
    const QDateTime first = platform::civilDateTime(QDate(2024, 1, 1));
    const int orders = Lines / LinesPerOrder;
    bench::BulkInsert headers(db,
                              u"INSERT INTO SIPM (SIPNO, FISTURU, KODU, TARIH, EVRAKNO, SIPONAY, SIPIPTAL, KAPALI) VALUES"_s,
                              u"(?, ?, ?, ?, ?, ?, ?, 'H')"_s);
    for (int n = 1; n <= orders; ++n)
        headers.add({double(n), receivedOrder(n) ? u"Alınan"_s : u"Verilen"_s,
                     u"C%1"_s.arg(n % Accounts, 3, 10, QLatin1Char('0')), first.addDays(n % 300), u"S-%1"_s.arg(n),
                     n % 3 == 0 ? u"Onay Bekliyor"_s : u"Sevkedilebilir"_s, n % 50 == 0 ? u"E"_s : u"H"_s});
    headers.finish();
    bench::BulkInsert lines(db,
                            u"INSERT INTO SIPH (SIPHNO, SIPNO, SIRANO, FISTURU, KODU, TARIH, STOKKOD, MIKTAR, BIRIM, BCARPAN, "
                            "TESLIMEDILEN, REZERVE, KAPALI, DURUM, KSIPHNO, PRJNO) VALUES"_s,
                            u"(?, ?, ?, ?, ?, ?, ?, 10, 'ADET', 1, ?, ?, ?, 'S', ?, 0)"_s);
    for (int n = 1; n <= Lines; ++n) {
        const int order = (n - 1) / LinesPerOrder + 1;
        const bool received = receivedOrder(order);
        // A given line orders for the received line of the order before.
        const double counter = received ? 0 : double(n - LinesPerOrder);
        lines.add({double(n), double(order), double(n), received ? u"Alınan"_s : u"Verilen"_s,
                   u"C%1"_s.arg(order % Accounts, 3, 10, QLatin1Char('0')), first.addDays(order % 300), item(n * 7),
                   double(n % 4 == 0 ? 4 : 0), n % 2 == 0 ? u"E"_s : u"H"_s,
                   n % 20 == 0 ? u"E"_s : n % 4 == 0 ? u"K"_s : u"H"_s, counter});
    }
    lines.finish();
    bench::BulkInsert movements(db, u"INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, REFNOK) VALUES"_s,
                                u"(?, ?, ?, ?, ?, 1, 0)"_s);
    for (int n = 1; n <= Items * MovementsPerItem; ++n)
        movements.add({double(n), item(n / MovementsPerItem), n % 3 == 0 ? u"D2"_s : u"D1"_s,
                       n % MovementsPerItem == 0 ? u"G"_s : u"C"_s, double(n % MovementsPerItem == 0 ? 20 : 5)});
    movements.finish();
    bench::BulkInsert steps(db, u"INSERT INTO SIPTAKIPH (REFNO, SIPHNO, ISLEMSIRA, ISLEMADI, ISLEMYZD) VALUES"_s,
                            u"(?, ?, ?, ?, 25)"_s);
    for (int n = 1; n <= Lines / StepEvery; ++n)
        steps.add({double(n), double(n * StepEvery), double(n % 3 + 1), u"Adım %1"_s.arg(n % 3 + 1)});
    steps.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(u"ANALYZE"_s);
}

const orders::TrackingListOptions Received{.fisTuru = u"Alınan"_s};

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
        , list(workstation.session)
        , statement(orders::trackingListStatement(Received))
    {
    }
    bench::Workstation workstation;
    orders::TrackingList list;
    framework::SqlStatement statement;
};

/// The list as the window reads it: the lines' keys in order.
QList<double> listed(Runs &runs)
{
    runs.list.load(Received);
    platform::QueryDataset &rows = runs.list.rows();
    QList<double> keys;
    keys.reserve(rows.recordCount());
    const int key = rows.fieldByName(u"SIPHNO"_s).index();
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
        keys << rows.floatAt(recNo, key);
    return keys;
}

/// The list's statement on the raw driver in a reading transaction, as the
/// window reads it, every column of every row read.
int bare(bench::RawConnection &raw, const framework::SqlStatement &statement)
{
    bench::RawTransaction reading(raw, bench::RawTransaction::Access::Read);
    return raw.readAll(statement.sql, statement.params);
}

void windowList(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(listed(runs));
    state.SetItemsProcessed(state.iterations() * Lines);
}

void bareSelect(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(raw, runs.statement));
    state.SetItemsProcessed(state.iterations() * Lines);
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        bench::RawConnection raw(runs->workstation.session.DBConn);
        const QList<double> expected = raw.column(runs->statement.sql, runs->statement.params, u"SIPHNO"_s),
                            got = listed(*runs);
        if (got.isEmpty() || got != expected)
            qFatal("%s: %d lines in the list, %d in the bare SELECT", backend, int(got.size()), int(expected.size()));
    }
    bench::registerTimed(backend, runs,
                         {
                             {"OrderTracking/BareSelect", bareSelect},
                             {"OrderTracking/Window", windowList},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createOrders, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
