// Opening a query dataset of 100,000 rows and walking it, reading every
// field by its type, against the same walk over a bare forward-only
// QSqlQuery, on SQLite and on PostgreSQL. The dataset reads every row into
// memory first, so its time covers the fetch, the conversion to the fields'
// types and the walk.

#include "bench/benchmain.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>


using namespace vexa::platform;

namespace {

constexpr int RowCount = 100000;
constexpr int RowsPerInsert = 500;

const QString SelectSql = QStringLiteral("SELECT KODU, ADI, TUTAR, FIYAT, ADET, TARIH FROM BENCH ORDER BY KODU");

void createRows(Database &db)
{
    const SqlDialect &d = db.dialect();
    db.exec(QStringLiteral("CREATE TABLE BENCH (KODU %1 NOT NULL PRIMARY KEY, ADI %2, TUTAR %3, FIYAT %3, ADET %4, "
                           "TARIH %5)")
                .arg(d.columnType(QLatin1Char('V'), 20), d.columnType(QLatin1Char('V'), 60),
                     d.columnType(QLatin1Char('F'), 0), d.columnType(QLatin1Char('I'), 0),
                     d.columnType(QLatin1Char('D'), 0)));
    QStringList rows;
    for (int r = 0; r < RowsPerInsert; ++r)
        rows << QStringLiteral("(:K%1, :A%1, :T%1, :F%1, :N%1, :D%1)").arg(r);
    Query insert(db, QStringLiteral("INSERT INTO BENCH (KODU, ADI, TUTAR, FIYAT, ADET, TARIH) VALUES ")
                         + rows.join(QStringLiteral(", ")));
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0, 0, 125));
    Transaction tx(db);
    for (int i = 0; i < RowCount; i += RowsPerInsert) {
        for (int r = 0; r < RowsPerInsert; ++r) {
            const int n = i + r;
            const QString s = QString::number(r);
            insert.bind(QLatin1Char('K') + s, QStringLiteral("K%1").arg(n, 6, 10, QLatin1Char('0')));
            insert.bind(QLatin1Char('A') + s, QStringLiteral("Ürün adı %1 çeşit ğ").arg(n));
            insert.bind(QLatin1Char('T') + s, n * 1.25);
            insert.bind(QLatin1Char('F') + s, (n % 1000) / 7.0);
            insert.bind(QLatin1Char('N') + s, n % 500);
            insert.bind(QLatin1Char('D') + s, start.addSecs(qint64(n) * 37));
        }
        insert.exec();
    }
    tx.commit();
}

void checkRows(benchmark::State &state, int rows)
{
    if (rows != RowCount)
        state.SkipWithError("wrong number of rows");
}

void bareQSqlQuery(benchmark::State &state, Database *db)
{
    for (auto _ : state) {
        QSqlQuery q(db->handle());
        q.setForwardOnly(true);
        if (!q.exec(SelectSql)) {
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
    state.SetItemsProcessed(state.iterations() * RowCount);
}

enum class Fields { FromResult, Defined };

void queryDataset(benchmark::State &state, Database *db, Fields fields)
{
    for (auto _ : state) {
        QueryDataset ds(*db);
        if (fields == Fields::Defined) {
            ds.addField(QStringLiteral("KODU"), FieldType::Text, 20).setKey(true);
            ds.addField(QStringLiteral("ADI"), FieldType::Text, 60);
            ds.addField(QStringLiteral("TUTAR"), FieldType::Float);
            ds.addField(QStringLiteral("FIYAT"), FieldType::Float);
            ds.addField(QStringLiteral("ADET"), FieldType::Integer);
            ds.addField(QStringLiteral("TARIH"), FieldType::DateTime);
        }
        ds.setSql(SelectSql);
        ds.open();
        const Field &kodu = ds.fieldByName(QStringLiteral("KODU"));
        const Field &adi = ds.fieldByName(QStringLiteral("ADI"));
        const Field &tutar = ds.fieldByName(QStringLiteral("TUTAR"));
        const Field &fiyat = ds.fieldByName(QStringLiteral("FIYAT"));
        const Field &adet = ds.fieldByName(QStringLiteral("ADET"));
        const Field &tarih = ds.fieldByName(QStringLiteral("TARIH"));
        int rows = 0;
        for (ds.first(); !ds.eof(); ds.next()) {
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
    state.SetItemsProcessed(state.iterations() * RowCount);
}

void registerFor(const char *backend, Database &db)
{
    const std::string suffix = std::string("/") + backend;
    for (benchmark::internal::Benchmark *b : {
             benchmark::RegisterBenchmark(("Walk/BareQSqlQuery" + suffix).c_str(), bareQSqlQuery, &db),
             benchmark::RegisterBenchmark(("Walk/QueryDataset" + suffix).c_str(), queryDataset, &db,
                                          Fields::FromResult),
             benchmark::RegisterBenchmark(("Walk/QueryDatasetDefinedFields" + suffix).c_str(), queryDataset, &db,
                                          Fields::Defined),
         }) {
        b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return vexa::bench::runOnBothBackends(argc, argv, createRows, registerFor);
}
