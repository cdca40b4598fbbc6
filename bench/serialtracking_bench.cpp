// The serial tracking list against its SELECT run bare, on SQLite and on
// PostgreSQL: 50,000 stored serials on 5,000 movement lines of 200 items
// in two depots, bought on slips, sold on waybills, some counted, listed
// without conditions (every serial row but the count's, with its line, its
// documents, depot, account and item): the statement read into the
// window's dataset as a list, against the same SELECT on the raw driver in a
// reading transaction, every column of every row read.
//
//     vexa_serialtracking_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that both give the same rows in the same order.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "framework/lists/listquery.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"
#include "stock/serials/serialtracking.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;

namespace {

const int Serials = vexa::bench::scaled(50000);
constexpr int SerialsPerLine = 10;
constexpr int Items = 200;
constexpr int Accounts = 50;
/// One line in this many is a count's, which the list leaves out.
constexpr int CountEvery = 20;

void createSerials(Database &db)
{
    platform::Transaction tx(db);
    db.exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez'), ('D2', 'Şube')"_s);
    {
        bench::BulkInsert cards(db, u"INSERT INTO STOK (STOKKOD, CINSI, SGRUP1, MARKA) VALUES"_s, u"(?, ?, ?, ?)"_s);
        for (int n = 0; n < Items; ++n)
            cards.add({u"STK%1"_s.arg(n, 4, 10, QLatin1Char('0')), u"Stok %1"_s.arg(n), u"G%1"_s.arg(n % 10),
                       u"Marka %1"_s.arg(n % 7)});
        cards.finish();
        bench::BulkInsert accounts(db, u"INSERT INTO KART (KODU, FIRMA) VALUES"_s, u"(?, ?)"_s);
        for (int n = 0; n < Accounts; ++n)
            accounts.add({u"C%1"_s.arg(n, 3, 10, QLatin1Char('0')), u"Firma %1"_s.arg(n)});
        accounts.finish();
    }
    const int lines = Serials / SerialsPerLine;
    bench::BulkInsert slips(db, u"INSERT INTO STKFIS (FISNO, EVRAKNO) VALUES"_s, u"(?, ?)"_s);
    bench::BulkInsert waybills(db, u"INSERT INTO IRSM (FISNO, EVRAKNO) VALUES"_s, u"(?, ?)"_s);
    for (int n = 1; n <= lines / 4; ++n) {
        slips.add({double(n), u"F-%1"_s.arg(n)});
        waybills.add({double(n), u"I-%1"_s.arg(n)});
    }
    slips.finish();
    waybills.finish();
    bench::BulkInsert movements(db,
                                u"INSERT INTO STOKHAR (REFNO, FISNO, IFISNO, FISTURU, GC, STOKKOD, DEPOKOD, KODU, MIKTAR, "
                                "BCARPAN, TARIH, REFNOK) VALUES"_s,
                                u"(?, ?, ?, ?, ?, ?, ?, ?, 10, 1, ?, 0)"_s);
    const QDate first(2024, 1, 1);
    for (int n = 1; n <= lines; ++n) {
        const bool count = n % CountEvery == 0;
        const bool entry = count || n % 2 == 1;
        movements.add({double(n), entry ? double((n + 1) / 4) : 0.0, entry ? 0.0 : double(n / 4),
                       count ? u"Sayım"_s : entry ? u"Alış"_s : u"Satış"_s, entry ? u"G"_s : u"C"_s,
                       u"STK%1"_s.arg((n / 2) % Items, 4, 10, QLatin1Char('0')), n % 3 == 0 ? u"D2"_s : u"D1"_s,
                       u"C%1"_s.arg(n % Accounts, 3, 10, QLatin1Char('0')),
                       platform::civilDateTime(first.addDays(n % 360), QTime(9, 0))});
    }
    movements.finish();
    // An item's serials enter on one line and leave on the next.
    bench::BulkInsert serials(db, u"INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES"_s,
                              u"(?, ?, 'Kutu', 0)"_s);
    for (int n = 0; n < Serials; ++n) {
        const int line = n / SerialsPerLine + 1;
        const int pair = (line - 1) / 2;
        serials.add({double(line), u"SN%1"_s.arg(pair * SerialsPerLine + n % SerialsPerLine, 8, 10, QLatin1Char('0'))});
    }
    serials.finish();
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

const framework::SqlStatement &listStatement()
{
    static const framework::SqlStatement statement = stock::serialTrackingStatement({});
    return statement;
}

/// The list as the window reads it: the serial rows' keys in order.
QList<double> listed(Runs &runs)
{
    platform::QueryDataset rows(runs.workstation.session.DBConn);
    rows.setSql(listStatement().sql, listStatement().params);
    framework::openListQuery(rows);
    QList<double> keys;
    keys.reserve(rows.recordCount());
    const int key = rows.fieldByName(u"STHARREFNO"_s).index();
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
        keys << rows.floatAt(recNo, key);
    return keys;
}

/// The list's statement on the raw driver in a reading transaction, as the
/// window reads it, every column of every row read: the keys in order.
QList<double> bare(bench::RawConnection &raw)
{
    return raw.readList(listStatement().sql, listStatement().params, u"STHARREFNO"_s);
}

void windowList(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(listed(runs));
    state.SetItemsProcessed(state.iterations() * Serials);
}

void bareSelect(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(raw));
    state.SetItemsProcessed(state.iterations() * Serials);
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        bench::RawConnection raw(runs->workstation.session.DBConn);
        const QList<double> expected = bare(raw), got = listed(*runs);
        const int counted = Serials / SerialsPerLine / CountEvery * SerialsPerLine;
        if (got.size() != Serials - counted || got != expected)
            qFatal("%s: %d rows in the list, %d in the bare SELECT, %d expected", backend, int(got.size()),
                   int(expected.size()), Serials - counted);
    }
    bench::registerTimed(backend, runs,
                         {
                             {"SerialTracking/BareSelect", bareSelect},
                             {"SerialTracking/Window", windowList},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createSerials, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
