// The lookup list over 100,000 rows of a table with a four-column list
// design, on SQLite and on PostgreSQL:
//
// - Open: what the list does before its window shows (design, dictionary
//   and key columns read, statement built, rows read in the lists'
//   read-only scope) against the same statements on the raw driver, every
//   column of every row read;
// - Search: a search by typing that reaches the last row (CxGridAra over
//   the list's level) against a bare loop making the same Turkish
//   upper-case comparisons over the list's codes in a plain list.
//
// Run each group on its own (--benchmark_filter=^Open/ or ^Search/), so
// that scripts/bench.sh relates each variant to the bare one of its group.

#include "bench/benchsize.h"
#include "bench/benchmain.h"
#include "bench/bulkinsert.h"
#include "bench/rawsteps.h"
#include "bench/workstation.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridsearch.h"
#include "framework/lookups/lookuplist.h"
#include "core/session/session.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "platform/db/turkishtext.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using bench::Workstation;
using platform::Database;

namespace {

const int RowCount = vexa::bench::scaled(100000);

const QString Table = QStringLiteral("BENCHLOOKUP");
// The statement the list builds for its design, ordered by its first column.
const QString SelectSql = QStringLiteral("select KODU,ADI,SEHIR,TUTAR from BENCHLOOKUP\nwhere 1=1\norder by KODU");
const QString LastCode = QStringLiteral("K%1").arg(RowCount - 1, 6, 10, QLatin1Char('0'));

struct Column
{
    const char *name;
    char tip;
    int size;
};
const Column Columns[] = {{"KODU", 'V', 20}, {"ADI", 'V', 60}, {"SEHIR", 'V', 30}, {"TUTAR", 'F', 8}};

/// The table in the firm's dictionary, its list design and its rows.
void createRows(Database &db)
{
    const platform::SqlDialect &d = db.dialect();
    const platform::SqlParams table{{QStringLiteral("T"), Table}};
    db.exec(QStringLiteral("INSERT INTO YDOSYAL (DOSYA, ADI) VALUES (:T, :T)"), table);
    db.exec(QStringLiteral("INSERT INTO YIND (IKOD, DOSYA, PK) VALUES ('PK_BENCHLOOKUP', :T, 'T')"), table);
    db.exec(QStringLiteral("INSERT INTO YINDFIELD (INDFLDNO, IKOD, ALANADI, DOSYA) VALUES (1, 'PK_BENCHLOOKUP', 'KODU', :T)"),
            table);
    QStringList definitions;
    int sira = 0;
    for (const Column &c : Columns) {
        ++sira;
        const QString name = QLatin1String(c.name);
        db.exec(QStringLiteral("INSERT INTO YSAHA (DOSYA, SIRA, SADI, SACIK, TIP, BOY) VALUES (:T, :S, :N, :N, :TIP, :BOY)"),
                {{QStringLiteral("T"), Table},
                 {QStringLiteral("S"), sira},
                 {QStringLiteral("N"), name},
                 {QStringLiteral("TIP"), QString(QLatin1Char(c.tip))},
                 {QStringLiteral("BOY"), c.size}});
        db.exec(QStringLiteral("INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, SADI, SAHA, BOY) "
                               "VALUES (:N, 'L_BENCHLOOKUP', '01', 'L', '', :SADI, :SAHA, 80)"),
                {{QStringLiteral("N"), sira + 1}, {QStringLiteral("SADI"), name}, {QStringLiteral("SAHA"), name}});
        definitions << name + QLatin1Char(' ') + d.columnType(QLatin1Char(c.tip), c.size)
                           + (sira == 1 ? QStringLiteral(" NOT NULL PRIMARY KEY") : QString());
    }
    db.exec(QStringLiteral("INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, SADI) "
                           "VALUES (1, 'L_BENCHLOOKUP', '01', 'L', 'M', 'Kartlar')"));
    db.exec(QStringLiteral("CREATE TABLE BENCHLOOKUP (%1)").arg(definitions.join(QStringLiteral(", "))));

    const QStringList cities{QStringLiteral("İstanbul"), QStringLiteral("Ankara"), QStringLiteral("Iğdır"),
                             QStringLiteral("Çanakkale")};
    platform::Transaction tx(db);
    bench::BulkInsert insert(db, u"INSERT INTO BENCHLOOKUP (KODU, ADI, SEHIR, TUTAR) VALUES"_s, u"(?, ?, ?, ?)"_s);
    for (int n = 0; n < RowCount; ++n)
        insert.add({u"K%1"_s.arg(n, 6, 10, QLatin1Char('0')), u"Müşteri ışık %1"_s.arg(n), cities[n % cities.size()], n * 1.25});
    insert.finish();
    tx.commit();
}

framework::LookupRequest request()
{
    framework::LookupRequest r;
    r.table = Table;
    r.keyField = QStringLiteral("KODU");
    return r;
}

void checkRows(benchmark::State &state, const platform::Dataset &rows)
{
    if (rows.recordCount() != RowCount)
        state.SkipWithError("wrong number of rows");
}

/// The list's opening statements on the raw driver: its table's dictionary
/// (three times, as the list, its level and its key ask for it), its list
/// design twice and its SELECT in a reading transaction, every column of
/// every row read.
void bareOpen(benchmark::State &state, core::Session *session)
{
    bench::RawConnection raw(session->DBConn);
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i)
            bench::rawDictionary(raw, Table);
        for (int i = 0; i < 2; ++i)
            bench::rawListDesign(raw, u"L_BENCHLOOKUP"_s, Table, {.ownLayouts = false, .columnOrder = false});
        raw.beginReading();
        const int rows = raw.readAll(SelectSql);
        raw.rollback();
        if (rows != RowCount)
            state.SkipWithError("wrong number of rows");
    }
}

void lookupOpen(benchmark::State &state, core::Session *session)
{
    for (auto _ : state) {
        framework::LookupList list(*session, request(), session->DBConn);
        if (list.rows().sql() != SelectSql)
            state.SkipWithError("the list builds another statement");
        checkRows(state, list.rows());
    }
}

/// The same comparisons over the list's codes taken into a plain list once.
void bareSearch(benchmark::State &state, core::Session *session)
{
    framework::LookupList list(*session, request(), session->DBConn);
    const platform::Dataset &rows = list.rows();
    const int field = rows.fieldByName(QStringLiteral("KODU")).index();
    QStringList codes;
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
        codes << rows.valueAt(recNo, field).toString();
    const QString needle = platform::turkish::toUpper(LastCode);
    for (auto _ : state) {
        int found = 0;
        for (int recNo = 1; recNo <= codes.size() && !found; ++recNo) {
            if (platform::turkish::toUpper(codes.at(recNo - 1).trimmed()).startsWith(needle))
                found = recNo;
        }
        if (found != RowCount)
            state.SkipWithError("the last row was not found");
    }
}

void gridSearch(benchmark::State &state, core::Session *session)
{
    framework::LookupList list(*session, request(), session->DBConn);
    framework::GridLevel &level = list.level();
    for (auto _ : state) {
        bench::pauseTiming(state);
        level.focusRecord(1);
        bench::resumeTiming(state);
        if (!framework::CxGridAra(level, LastCode, QStringLiteral("KODU"), framework::SearchScope::OneColumn,
                                  framework::SearchStart::AtFocused)
            || list.rows().recNo() != RowCount)
            state.SkipWithError("the last row was not found");
    }
}

/// A session of the administrator on a firm database, with its settings file.
void registerFor(const char *backend, Database &db)
{
    // Each benchmark holds the workstation; they are cleared before the databases go.
    auto workstation = std::make_shared<Workstation>(db);
    const auto run = [workstation](void (*benchmark)(benchmark::State &, core::Session *)) {
        return [workstation, benchmark](benchmark::State &state) { benchmark(state, &workstation->session); };
    };
    bench::registerTimed(backend, {
                                      {"Open/BareStatements", run(bareOpen)},
                                      {"Open/LookupList", run(lookupOpen)},
                                      {"Search/BareLoop", run(bareSearch)},
                                      {"Search/CxGridAra", run(gridSearch)},
                                  });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createRows, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
