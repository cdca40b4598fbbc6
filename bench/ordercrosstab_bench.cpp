// The detailed order follow-up cross-tab against its four SELECTs run bare,
// on SQLite and on PostgreSQL: 5,000 stock cards, three depots with 20,000
// movements and 50,000 order lines on 100 orders (half received from 20
// customers, half given to 10 suppliers), each order's lines due in two
// months of 2024: the rows and columns built by OrderCrossTab against the
// same statements on the raw driver, the rows and columns built in plain
// C++.
//
//     vexa_ordercrosstab_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks the shape: a row per card, a column per depot, per
// order and month, and per month.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "orders/crosstab/ordercrosstab.h"
#include "platform/data/dataset.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"

#include <QHash>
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

/// The cross-tab's four statements on the raw driver, its rows and columns
/// built in plain C++: a row per card with its values, a column per depot
/// holding the cards' balances, one per order and month due and one per
/// month holding the open quantities of the lines still open. Gives the
/// cells filled.
qint64 bareCrossTab(bench::RawConnection &raw, const std::vector<framework::SqlStatement> &statements)
{
    QHash<QString, int> columnOf, rowOf;
    std::vector<QStringList> rows;
    QHash<qint64, double> cells;
    const auto column = [&](const QString &name) {
        const auto found = columnOf.constFind(name);
        return found != columnOf.cend() ? *found : *columnOf.insert(name, int(columnOf.size()));
    };
    const auto add = [&](int row, int col, double value) { cells[qint64(row) << 20 | col] += value; };
    raw.run(statements[0].sql, statements[0].params, [&](const bench::RawRow &r) { column(r.text(0)); });
    raw.run(statements[1].sql, statements[1].params, [&](const bench::RawRow &r) {
        QStringList values;
        for (int c = 0; c < r.columnCount(); ++c)
            values << r.text(c);
        rowOf.insert(values.first(), int(rows.size()));
        rows.push_back(values);
    });
    raw.run(statements[2].sql, statements[2].params, [&](const bench::RawRow &r) {
        const auto row = rowOf.constFind(r.text(0));
        if (row != rowOf.cend())
            add(*row, column(r.text(1)), r.number(2));
    });
    raw.run(statements[3].sql, statements[3].params, [&](const bench::RawRow &r) {
        const auto row = rowOf.constFind(r.text(0));
        if (row == rowOf.cend() || r.text(5) == u"E"_s || r.text(6) == u"E"_s)
            return;
        const QDate due = platform::civilFromMsecs(r.dateTime(8)).date();
        const QString month = u"%1-%2"_s.arg(due.year()).arg(due.month(), 2, 10, QLatin1Char('0'));
        const double open = r.number(4);
        add(*row, column(r.text(1) + u'|' + month), open);
        add(*row, column(month), open);
        benchmark::DoNotOptimize(r.text(2) + r.text(3) + r.text(9) + r.text(10));
    });
    return cells.size();
}

void crossTab(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        runs.crossTab.run(Detailed);
        benchmark::DoNotOptimize(runs.crossTab.rows().recordCount());
    }
}

void bareSelects(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    const std::vector<framework::SqlStatement> statements = orders::crossTabStatements(Detailed);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareCrossTab(raw, statements));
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
