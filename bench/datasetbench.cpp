// Opening a query dataset of 100,000 rows and walking it, reading every
// field by its type, against the same walk over a bare forward-only
// QSqlQuery and through the servers' C interfaces (rawwalks.cpp), on SQLite
// and on PostgreSQL. The dataset reads every row into memory first, so its
// time covers the fetch, the conversion to the fields' types and the walk.
// A grid model over the dataset reads every cell's display text, and the
// dataset's heap per row is set against the bytes of its values.

#include "bench/benchmain.h"
#include "bench/bulkinsert.h"
#include "platform/db/civiltime.h"
#include "bench/rawwalks.h"
#include "bench/walktable.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace vexa::platform;
using vexa::bench::checkRows;
using vexa::bench::WalkRows;

namespace {

const QString SelectSql = QString::fromLatin1(vexa::bench::WalkSql);

void createRows(Database &db)
{
    const SqlDialect &d = db.dialect();
    db.exec(QStringLiteral("CREATE TABLE BENCH (KODU %1 NOT NULL PRIMARY KEY, ADI %2, TUTAR %3, FIYAT %3, ADET %4, "
                           "TARIH %5)")
                .arg(d.columnType(QLatin1Char('V'), 20), d.columnType(QLatin1Char('V'), 60),
                     d.columnType(QLatin1Char('F'), 0), d.columnType(QLatin1Char('I'), 0),
                     d.columnType(QLatin1Char('D'), 0)));
    const QDateTime start = vexa::platform::civilDateTime(QDate(2026, 1, 1), QTime(8, 0, 0, 125));
    Transaction tx(db);
    vexa::bench::BulkInsert insert(db, QStringLiteral("INSERT INTO BENCH (KODU, ADI, TUTAR, FIYAT, ADET, TARIH) VALUES"),
                                   QStringLiteral("(?, ?, ?, ?, ?, ?)"));
    for (int n = 0; n < WalkRows; ++n)
        insert.add({QStringLiteral("K%1").arg(n, 6, 10, QLatin1Char('0')), QStringLiteral("Ürün adı %1 çeşit ğ").arg(n), n * 1.25,
                    (n % 1000) / 7.0, n % 500, start.addSecs(qint64(n) * 37)});
    insert.finish();
    tx.commit();
}

void bareQSqlQuery(benchmark::State &state, Database *db)
{
    for (auto _ : state) {
        QSqlQuery q(db->handle());
        q.setForwardOnly(true);
        if (!q.exec(db->dialect().nativeSql(SelectSql))) {
            state.SkipWithError(q.lastError().text().toUtf8().constData());
            return;
        }
        int rows = 0;
        while (q.next()) {
            benchmark::DoNotOptimize(q.value(0).toString());
            benchmark::DoNotOptimize(q.value(1).toString());
            benchmark::DoNotOptimize(q.value(2).toDouble());
            benchmark::DoNotOptimize(q.value(3).toDouble());
            benchmark::DoNotOptimize(q.value(4).toLongLong());
            benchmark::DoNotOptimize(Query::toDateTime(q.value(5)));
            ++rows;
        }
        checkRows(state, rows);
    }
    state.SetItemsProcessed(state.iterations() * WalkRows);
}

enum class Fields { FromResult, Defined };

std::unique_ptr<QueryDataset> openDataset(Database &db, Fields fields)
{
    auto ds = std::make_unique<QueryDataset>(db);
    if (fields == Fields::Defined) {
        ds->addField(QStringLiteral("KODU"), FieldType::Text, 20).setKey(true);
        ds->addField(QStringLiteral("ADI"), FieldType::Text, 60);
        ds->addField(QStringLiteral("TUTAR"), FieldType::Float);
        ds->addField(QStringLiteral("FIYAT"), FieldType::Float);
        ds->addField(QStringLiteral("ADET"), FieldType::Integer);
        ds->addField(QStringLiteral("TARIH"), FieldType::DateTime);
    }
    ds->setSql(SelectSql);
    ds->open();
    return ds;
}

void queryDataset(benchmark::State &state, Database *db, Fields fields)
{
    for (auto _ : state) {
        const std::unique_ptr<QueryDataset> ds = openDataset(*db, fields);
        const Field &kodu = ds->fieldByName(QStringLiteral("KODU"));
        const Field &adi = ds->fieldByName(QStringLiteral("ADI"));
        const Field &tutar = ds->fieldByName(QStringLiteral("TUTAR"));
        const Field &fiyat = ds->fieldByName(QStringLiteral("FIYAT"));
        const Field &adet = ds->fieldByName(QStringLiteral("ADET"));
        const Field &tarih = ds->fieldByName(QStringLiteral("TARIH"));
        int rows = 0;
        for (ds->first(); !ds->eof(); ds->next()) {
            benchmark::DoNotOptimize(kodu.asString());
            benchmark::DoNotOptimize(adi.asString());
            benchmark::DoNotOptimize(tutar.asFloat());
            benchmark::DoNotOptimize(fiyat.asFloat());
            benchmark::DoNotOptimize(adet.asInteger());
            benchmark::DoNotOptimize(tarih.asDateTime());
            ++rows;
        }
        checkRows(state, rows);
    }
    state.SetItemsProcessed(state.iterations() * WalkRows);
}

/// Reads every cell's display text once; answers the number of rows.
int readEveryCell(const DatasetModel &model)
{
    const int rows = model.rowCount(), columns = model.columnCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::DisplayRole));
    }
    return rows;
}

enum class ModelTiming {
    OpenAndRead, ///< the dataset's open, the model and the read, as the walks time their statement
    Read,        ///< the read alone, over a dataset opened once before
};

/// A grid's model over the dataset with defined fields, as a form's grid
/// shows it: date-times and numbers formatted, not the drivers' texts.
void gridModel(benchmark::State &state, Database *db, ModelTiming timing)
{
    const std::unique_ptr<QueryDataset> opened =
        timing == ModelTiming::Read ? openDataset(*db, Fields::Defined) : nullptr;
    for (auto _ : state) {
        const std::unique_ptr<QueryDataset> ds = opened ? nullptr : openDataset(*db, Fields::Defined);
        const DatasetModel model(opened ? *opened : *ds);
        checkRows(state, readEveryCell(model));
    }
    state.SetItemsProcessed(state.iterations() * WalkRows);
}

/// Bytes in use on the heap: the arenas' chunks handed out and the blocks
/// mapped on their own (a large vector).
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

/// A value's bytes as the type it is kept as: a QString its object, its
/// capacity in UTF-16 units and 16 bytes of allocation header; a double, a
/// qint64 or a date-time 8.
std::size_t valueBytes(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QString)
        return 8;
    // The copy shares the stored characters, so its capacity is theirs.
    return sizeof(QString) + std::size_t(value.toString().capacity()) * 2 + 16;
}

/// The heap that an open of the dataset takes per row, against the bytes of
/// its values. Counters, not a time.
void datasetMemory(benchmark::State &state, Database *db, Fields fields)
{
    for (auto _ : state) {
        // What the first open keeps (the prepared statement) is no row's.
        openDataset(*db, fields);
        const std::size_t before = heapInUse();
        const std::unique_ptr<QueryDataset> ds = openDataset(*db, fields);
        const std::size_t after = heapInUse();
        const int rows = ds->recordCount();
        checkRows(state, rows);
        std::size_t values = 0;
        for (int rec = 1; rec <= rows; ++rec) {
            for (int f = 0; f < ds->fieldCount(); ++f)
                values += valueBytes(ds->valueAt(rec, f));
        }
        state.counters["HeapPerRow"] = (double(after) - double(before)) / rows;
        state.counters["ValueBytesPerRow"] = double(values) / rows;
    }
}

void registerFor(const char *backend, Database &db)
{
    using vexa::bench::LibpqFetch;
    const std::string suffix = std::string("/") + backend;
    const auto walk = [&](const char *name, auto &&...args) {
        return benchmark::RegisterBenchmark((std::string("Walk/") + name + suffix).c_str(), args...);
    };
    // The raw walk of each backend is "RawC", the floor the others are set against.
    std::vector<benchmark::internal::Benchmark *> walks;
    if (db.backend() == Backend::Sqlite) {
        walks.push_back(walk("RawC", vexa::bench::rawSqliteWalk, &db));
    } else {
        walks.push_back(walk("RawC", vexa::bench::rawLibpqWalk, &db, LibpqFetch::WholeResult));
        walks.push_back(walk("RawCSingleRow", vexa::bench::rawLibpqWalk, &db, LibpqFetch::SingleRow));
    }
    walks.push_back(walk("BareQSqlQuery", bareQSqlQuery, &db));
    walks.push_back(walk("QueryDataset", queryDataset, &db, Fields::FromResult));
    walks.push_back(walk("QueryDatasetDefinedFields", queryDataset, &db, Fields::Defined));
    walks.push_back(walk("GridModelOpenAndRead", gridModel, &db, ModelTiming::OpenAndRead));
    walks.push_back(walk("GridModelRead", gridModel, &db, ModelTiming::Read));
    for (benchmark::internal::Benchmark *b : walks)
        b->Unit(benchmark::kMillisecond)->UseRealTime()->ReportAggregatesOnly(true);

    for (const auto &[name, fields] : {std::pair("QueryDataset", Fields::FromResult),
                                       std::pair("QueryDatasetDefinedFields", Fields::Defined)}) {
        benchmark::RegisterBenchmark((std::string("Memory/") + name + suffix).c_str(), datasetMemory, &db, fields)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return vexa::bench::runOnBothBackends(argc, argv, createRows, registerFor, vexa::bench::FirmContent::Empty,
                                          vexa::bench::Filling::CopiedFromFirstRun);
}
