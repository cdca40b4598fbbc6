// The detailed order follow-up cross-tab against its four SELECTs run bare,
// on SQLite and on PostgreSQL: 5,000 stock cards, three depots with 20,000
// movements and 50,000 order lines on 100 orders (half received from 20
// customers, half given to 10 suppliers), each order's lines due in two
// months of 2024: the rows and columns built by OrderCrossTab against the
// same statements prepared once and walked with QSqlQuery, every value read.
//
//     vexa_ordercrosstab_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks the shape: a row per card, a column per depot, per
// order and month, and per month.

#include "bench/barequery.h"
#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/workstation.h"
#include "orders/crosstab/ordercrosstab.h"
#include "platform/data/dataset.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;

namespace {

const int Lines = vexa::bench::scaled(50000);
const int Stocks = 5000;
const int Orders = 100;
const int Movements = 20000;

QString stockCode(int n)
{
    return u"STK%1"_s.arg(n, 5, 10, QLatin1Char('0'));
}

void createRows(Database &db)
{
    platform::Transaction tx(db);
    db.exec(u"INSERT INTO DEPO (DEPOKOD) VALUES ('MERKEZ'), ('SUBE'), ('DEPO3')"_s);
    {
        bench::BulkInsert cards(db, u"INSERT INTO STOK (STOKKOD, CINSI, SGRUP1, OK1) VALUES"_s, u"(?, ?, ?, ?)"_s);
        for (int n = 0; n < Stocks; ++n)
            cards.add({stockCode(n), u"Stok %1"_s.arg(n), u"G%1"_s.arg(n % 20), u"Y%1"_s.arg(n % 7)});
        cards.finish();
    }
    {
        bench::BulkInsert accounts(db, u"INSERT INTO KART (KODU, FIRMA, CKP, GRKOD) VALUES"_s, u"(?, ?, ?, ?)"_s);
        for (int n = 0; n < 30; ++n)
            accounts.add({u"C%1"_s.arg(n), u"Cari %1"_s.arg(n), n < 20 ? u"K"_s : u"T"_s, u"G%1"_s.arg(n % 3)});
        accounts.finish();
    }
    {
        const QString depots[] = {u"MERKEZ"_s, u"SUBE"_s, u"DEPO3"_s};
        bench::BulkInsert moves(db, u"INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN) VALUES"_s,
                                u"(?, ?, ?, ?, ?, 1)"_s);
        for (int n = 0; n < Movements; ++n)
            moves.add({double(n + 1), stockCode((n * 13) % Stocks), depots[n % 3], n % 4 == 3 ? u"C"_s : u"G"_s,
                       double(1 + n % 9)});
        moves.finish();
    }
    const auto accountOf = [](int order) { return order % 2 ? u"C%1"_s.arg(20 + order % 10) : u"C%1"_s.arg(order % 20); };
    {
        bench::BulkInsert headers(db, u"INSERT INTO SIPM (SIPNO, FISTURU, KODU, KAPALI) VALUES"_s, u"(?, ?, ?, 'H')"_s);
        for (int o = 1; o <= Orders; ++o)
            headers.add({double(o), o % 2 ? u"Verilen"_s : u"Alınan"_s, accountOf(o)});
        headers.finish();
    }
    bench::BulkInsert insert(db,
                             u"INSERT INTO SIPH (SIPHNO, SIPNO, FISTURU, KODU, STOKKOD, MIKTAR, BCARPAN, TESLIMEDILEN, "
                             "KAPALI, TARIH, TERMINTAR) VALUES"_s,
                             u"(?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"_s);
    for (int n = 0; n < Lines; ++n) {
        const int o = 1 + n % Orders;
        const QDate date(2024, 1 + o % 10, 1 + n % 28);
        const QDate due = date.addMonths(n % 2).addDays(3);
        insert.add({double(n + 1), double(o), o % 2 ? u"Verilen"_s : u"Alınan"_s, accountOf(o), stockCode((n * 7) % Stocks),
                    double(2 + n % 11), double(n % 3), n % 17 ? u"H"_s : u"E"_s, platform::civilDateTime(date),
                    platform::civilDateTime(due)});
    }
    insert.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(u"ANALYZE"_s);
}

const orders::CrossTabConditions Detailed{.reportDate = QDate(2024, 1, 1), .report = orders::CrossTabReport::Detailed};

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
        , crossTab(workstation.session)
    {
    }
    bench::Workstation workstation;
    orders::OrderCrossTab crossTab;
};

/// The statements prepared once, each run walking every value of every row.
struct Bare
{
    explicit Bare(const Database &db)
    {
        // The first column of each: the depot's code, then the stock's.
        const QString first[] = {u"DEPOKOD"_s, u"STOKKOD"_s, u"STOKKOD"_s, u"STOKKOD"_s};
        int i = 0;
        for (const framework::SqlStatement &s : orders::crossTabStatements(Detailed))
            queries.push_back({bench::preparedBare(db, s.sql), s.params, first[i++]});
    }
    qint64 run(const Database &db)
    {
        qint64 read = 0;
        for (auto &[q, params, first] : queries) {
            bench::execBare(q, params, db, first);
            const int columns = q.record().count();
            while (q.next())
                for (int i = 0; i < columns; ++i)
                    read += q.value(i).isNull() ? 0 : 1;
            q.finish();
        }
        return read;
    }
    struct Statement
    {
        QSqlQuery q;
        platform::SqlParams params;
        QString first;
    };
    std::vector<Statement> queries;
};

void crossTab(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        runs.crossTab.run(Detailed);
        benchmark::DoNotOptimize(runs.crossTab.rows().recordCount());
    }
}

void bareSelects(benchmark::State &state, Runs &runs)
{
    const Database &db = runs.workstation.session.DBConn;
    Bare bare(db);
    for (auto _ : state)
        benchmark::DoNotOptimize(bare.run(db));
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    runs->crossTab.run(Detailed);
    const platform::Dataset &rows = runs->crossTab.rows();
    if (rows.recordCount() != Stocks || rows.fieldCount() < 10 + 3 + Orders)
        qFatal("%s: %d rows of %d columns", backend, rows.recordCount(), rows.fieldCount());
    bench::registerTimed(backend, runs,
                         {
                             {"OrderCrossTab/BareSelects", bareSelects},
                             {"OrderCrossTab/Detailed", crossTab},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createRows, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
