// The projects' two heavy reads and writes against their statements run
// bare, on SQLite and on PostgreSQL:
//
// - PlanLoad and PlanSave: the workforce plan of 100 open projects over a
//   period of 121 days (a third of the cells planned), loaded into the
//   board's working table and saved again, against the same statements on
//   the raw driver: the parameter and the two SELECTs into plain lists,
//   and the same upserts and updates in one transaction, bound from a
//   plain list;
// - ProjectList: the project card's list with its derived figures over
//   1,000 projects and 100,000 stock movements, read into the list's
//   dataset as the card reads it, against its statements on the raw driver
//   (the parameter, the SELECT in a reading transaction).
//
//     vexa_projects_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that both sides read the same rows and cells.

#include "bench/rawstatements.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/firmfunctions.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "framework/lists/listquery.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "quotations/projects/projectfigures.h"
#include "quotations/projects/workforceplan.h"
#include "treasury/rates/paracevir.h"

#include <QSqlError>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numeric>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;

namespace {

constexpr int PlanProjects = 100;
constexpr int PlanDays = 121;
const int ListProjects = vexa::bench::scaled(1000);
const int Movements = vexa::bench::scaled(100000);
constexpr int Stocks = 1000;
const QDate First(2024, 3, 5);

// The plan's projects are 1..100 (open), the list's 1001.. (closed, so
// that the board lists only its own).
double listProject(int n)
{
    return 1001 + n;
}

void createRows(Database &db)
{
    platform::Transaction tx(db);
    db.exec(u"DELETE FROM PARL WHERE PARKOD = 'PRJGUNSAAT'"_s);
    db.exec(u"INSERT INTO PARL (PARKOD, PARDATA) VALUES ('PRJGUNSAAT', '9')"_s);
    db.exec(u"INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES ('E', :T, 30, 30)"_s,
            {{u"T"_s, platform::civilDateTime(QDate(2024, 1, 1))}});
    {
        bench::BulkInsert cards(db, u"INSERT INTO STOK (STOKKOD, CINSI, GIRFIYAT, GIRPCNS) VALUES"_s, u"(?, ?, ?, ?)"_s);
        for (int n = 0; n < Stocks; ++n)
            cards.add({u"STK%1"_s.arg(n), u"Stok %1"_s.arg(n), 5.0 + n % 50, n % 10 == 0 ? u"E"_s : u"TL"_s});
        cards.finish();
    }
    bench::BulkInsert projects(db, u"INSERT INTO TEKPROJE (PRJNO, PRJKOD, KODU, TAHSAAT, ISYUZDE, KAPALI) VALUES"_s,
                               u"(?, ?, ?, ?, ?, ?)"_s);
    for (int n = 1; n <= PlanProjects; ++n)
        projects.add({double(n), u"PLAN %1"_s.arg(n), u"120"_s, 1000.0, n % 100, u"H"_s});
    for (int n = 0; n < ListProjects; ++n)
        projects.add({listProject(n), u"PRJ %1"_s.arg(n), u"120"_s, double(n % 5) * 100, n % 100, u"E"_s});
    projects.finish();

    bench::BulkInsert plan(db, u"INSERT INTO TEKPRJPLN (TARIH, PRJNO, MIKTAR) VALUES"_s, u"(?, ?, ?)"_s);
    for (int n = 1; n <= PlanProjects; ++n)
        for (int d = 0; d < PlanDays; ++d)
            if ((n + d) % 3 == 0)
                plan.add({platform::civilDateTime(First.addDays(d)), double(n), double(1 + (n + d) % 4)});
    plan.finish();

    bench::BulkInsert moves(db, u"INSERT INTO STOKHAR (REFNO, PRJNO, FISTURU, STOKKOD, MIKTAR, TARIH, NETTUTAR) VALUES"_s,
                            u"(?, ?, ?, ?, ?, ?, ?)"_s);
    const QVariant day = platform::civilDateTime(QDate(2024, 2, 1));
    const QString kinds[] = {u"Satış"_s, u"Gider Faturası"_s, u"Alış"_s};
    for (int n = 0; n < Movements; ++n)
        moves.add({double(n + 1), listProject(n % ListProjects), kinds[n % 3], u"STK%1"_s.arg(n % Stocks),
                   double(1 + n % 5), day, 10.0 + n % 90});
    moves.finish();
    bench::BulkInsert times(db, u"INSERT INTO TEKPRJSH (PRJSHNO, PRJSMNO, PRJNO, SURE) VALUES"_s, u"(?, 1, ?, ?)"_s);
    for (int n = 0; n < ListProjects * 5; ++n)
        times.add({double(n + 1), listProject(n % ListProjects), double(1 + n % 8)});
    times.finish();
    bench::BulkInsert headers(db, u"INSERT INTO TEKLIF (FISNO, FISTURU, TEKKABUL) VALUES"_s, u"(?, 'Verilen', ?)"_s);
    bench::BulkInsert lines(db, u"INSERT INTO TEKHAR (REFNO, FISNO, PRJNO, NETTUTAR) VALUES"_s, u"(?, ?, ?, ?)"_s);
    for (int n = 0; n < ListProjects * 2; ++n) {
        headers.add({double(n + 1), n % 2 ? u"E"_s : u"H"_s});
        lines.add({double(n + 1), double(n + 1), listProject(n % ListProjects), 100.0 + n % 50});
    }
    headers.finish();
    lines.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(u"ANALYZE"_s);
}

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
        , plan(workstation.session)
    {
        workstation.session.slot<core::Formats>().DovKod1 = u"TL"_s;
        plan.load(First, First.addDays(PlanDays - 1));
    }

    bench::Workstation workstation;
    quotations::WorkforcePlan plan;
};

QDate last()
{
    return First.addDays(PlanDays - 1);
}

framework::SqlStatement planProjects(core::Session &s)
{
    framework::SqlStatement st = quotations::projects::projectFiguresStatement(
        s, platform::SqlCondition(u"COALESCE(KAPALI, '') <> 'E'"_s), std::nullopt);
    st.sql += u" ORDER BY PRJNO"_s;
    return st;
}

const QString PlanRows = u"SELECT PRJNO, TARIH, MIKTAR FROM TEKPRJPLN WHERE TARIH >= :ILK AND TARIH < :SON "
                         "ORDER BY PRJNO, TARIH"_s;

/// The cells planned, summed.
double boardCells(quotations::WorkforcePlan &plan)
{
    double sum = 0;
    platform::MemoryDataset &rows = plan.rows();
    const int firstDay = rows.fieldCount() - int(plan.days().size());
    for (int r = 1; r <= rows.recordCount(); ++r)
        for (int f = firstDay; f < rows.fieldCount(); ++f)
            sum += rows.floatAt(r, f);
    return sum;
}

/// The load's statements on the raw driver: the hours of a day's work, the
/// projects kept in plain lists and the planned cells laid out by project
/// and day in plain doubles; gives the people planned.
double bareLoad(bench::RawConnection &raw, const framework::SqlStatement &st, bench::RawRows &projects)
{
    raw.readAll(u"SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"_s, {{u"PARKOD"_s, u"PRJGUNSAAT"_s}});
    projects = {};
    QHash<qint64, QList<double>> cells;
    int prjno = -1;
    raw.run(st.sql, st.params, [&](const bench::RawRow &row) {
        if (prjno < 0)
            prjno = row.indexOf(u"PRJNO"_s);
        projects.add(row);
        cells.insert(row.integer(prjno), QList<double>(PlanDays, 0));
    });
    const qint64 first = platform::civilDateTime(First).toMSecsSinceEpoch();
    double sum = 0;
    raw.run(PlanRows, {{u"ILK"_s, platform::civilDateTime(First)}, {u"SON"_s, platform::civilDateTime(last().addDays(1))}},
            [&](const bench::RawRow &row) {
                auto found = cells.find(row.integer(0));
                const qint64 day = (row.dateTime(1) - first) / 86400000;
                if (found != cells.end() && day >= 0 && day < PlanDays) {
                    (*found)[int(day)] = row.number(2);
                    sum += row.number(2);
                }
            });
    return sum;
}

void boardLoad(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        runs.plan.load(First, last());
        benchmark::DoNotOptimize(runs.plan.rows().recordCount());
    }
}

void bareStatementsLoad(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    const framework::SqlStatement st = planProjects(runs.workstation.session);
    bench::RawRows projects;
    for (auto _ : state)
        benchmark::DoNotOptimize(bareLoad(raw, st, projects));
}

void boardSave(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        runs.plan.save(First, last());
}

/// The save's statements on the raw driver in one transaction: for each
/// cell its upsert, or its update when it holds no one, bound from a plain
/// list.
void bareStatementsSave(benchmark::State &state, Runs &runs)
{
    Database &db = runs.workstation.session.DBConn;
    bench::RawConnection raw(db);
    // The board's cells as plain values.
    struct Cell
    {
        QDateTime day;
        double prjno;
        double people;
    };
    QList<Cell> cells;
    platform::MemoryDataset &rows = runs.plan.rows();
    const int prjno = rows.fieldByName(u"PRJNO"_s).index();
    for (int r = 1; r <= rows.recordCount(); ++r)
        for (const QDate &day : runs.plan.days())
            cells.append({platform::civilDateTime(day), rows.floatAt(r, prjno),
                          rows.floatAt(r, rows.fieldByName(quotations::planDayField(day)).index())});
    for (auto _ : state) {
        bench::RawTransaction tx(raw);
        for (const Cell &c : std::as_const(cells)) {
            if (c.people > 0)
                raw.runPositional(u"INSERT INTO TEKPRJPLN (TARIH, PRJNO, MIKTAR) VALUES (?, ?, ?) ON CONFLICT (TARIH, PRJNO) "
                                  "DO UPDATE SET MIKTAR = EXCLUDED.MIKTAR"_s,
                                  {c.day, c.prjno, c.people});
            else
                raw.runPositional(u"UPDATE TEKPRJPLN SET MIKTAR = ? WHERE TARIH = ? AND PRJNO = ?"_s, {c.people, c.day, c.prjno});
        }
        tx.commit();
    }
}

framework::SqlStatement listStatement(core::Session &s)
{
    framework::SqlStatement st = quotations::projects::projectFiguresStatement(s, platform::SqlCondition());
    st.sql += u" ORDER BY PRJNO"_s;
    return st;
}

/// The list as the card reads it: its dataset, the figures' sum.
double cardList(Runs &runs)
{
    core::Session &s = runs.workstation.session;
    const framework::SqlStatement st = listStatement(s);
    platform::QueryDataset rows(s.DBConn);
    rows.setSql(st.sql, st.params);
    framework::openListQuery(rows);
    double sum = 0;
    const int cost = rows.fieldByName(u"AMALIYET"_s).index();
    for (int r = 1; r <= rows.recordCount(); ++r)
        sum += rows.floatAt(r, cost);
    return sum;
}

void cardListRuns(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(cardList(runs));
}

/// The list's statements on the raw driver: the hours of a day's work, and
/// the SELECT in a reading transaction, every column of every row read, the
/// figures summed.
double bareList(bench::RawConnection &raw, const framework::SqlStatement &st)
{
    raw.readAll(u"SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"_s, {{u"PARKOD"_s, u"PRJGUNSAAT"_s}});
    const QList<double> costs = raw.readList(st.sql, st.params, u"AMALIYET"_s);
    return std::accumulate(costs.begin(), costs.end(), 0.0);
}

void bareListRuns(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    const framework::SqlStatement st = listStatement(runs.workstation.session);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareList(raw, st));
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        bench::RawConnection raw(runs->workstation.session.DBConn);
        bench::RawRows values;
        const double bare = bareLoad(raw, planProjects(runs->workstation.session), values);
        if (runs->plan.rows().recordCount() != PlanProjects || values.size() != PlanProjects
            || std::abs(boardCells(runs->plan) - bare) > 1e-9)
            qFatal("%s: the board holds %d projects and %.0f people, the bare SELECTs %d and %.0f", backend,
                   runs->plan.rows().recordCount(), boardCells(runs->plan), values.size(), bare);
        const double card = cardList(*runs);
        const double expected = bareList(raw, listStatement(runs->workstation.session));
        if (std::abs(card - expected) > 1e-6 * std::abs(expected) || expected <= 0)
            qFatal("%s: the card's list costs %.2f, the bare SELECT %.2f", backend, card, expected);
    }
    bench::registerTimed(backend, runs,
                         {
                             {"PlanLoad/BareStatements", bareStatementsLoad},
                             {"PlanLoad/Board", boardLoad},
                             {"PlanSave/BareStatements", bareStatementsSave},
                             {"PlanSave/Board", boardSave},
                             {"ProjectList/BareSelect", bareListRuns},
                             {"ProjectList/Card", cardListRuns},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runWithFirmFunctions(argc, argv, {treasury::paracevirFunction()}, createRows, registerFor);
}
