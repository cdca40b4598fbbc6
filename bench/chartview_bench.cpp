// The chart of accounts read through its view, which places every account
// by the dots of its code, against a bare SELECT of the table on the raw
// driver (bench/rawstatements.h), on SQLite and on PostgreSQL, over 20,000
// accounts: 100 main accounts, 900 under them and the rest at the lowest
// level. Both read every column of every row in code order.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace vexa;

namespace {

const QString ViewSql = u"SELECT * FROM MHHESAPPLANVIEW ORDER BY HESAPKODU"_s;
const QString TableSql = u"SELECT * FROM MHHESAPPLAN ORDER BY HESAPKODU"_s;

void fillChart(platform::Database &db)
{
    const int accounts = bench::scaled(20000);
    platform::Transaction tx(db);
    bench::BulkInsert insert(db, u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI, AKTIF, HESAPTURU, HESAPTIPI) VALUES"_s,
                             u"(?, ?, 'E', '2', '99')"_s);
    const auto add = [&](const QString &code) { insert.add(QVariantList{code, QString(u"HESAP "_s + code)}); };
    QStringList middles;
    for (int main = 100; main < 200; ++main) {
        add(QString::number(main));
        for (int middle = 1; middle <= 9; ++middle) {
            middles << u"%1.%2"_s.arg(main).arg(middle, 2, 10, QLatin1Char('0'));
            add(middles.last());
        }
    }
    for (int leaf = 0; leaf < accounts - 1000; ++leaf)
        add(u"%1.%2"_s.arg(middles.at(leaf % middles.size())).arg(leaf / middles.size() + 1, 3, 10, QLatin1Char('0')));
    insert.finish();
    tx.commit();
    bench::analyzeFilledTables(db);
}

void view(benchmark::State &state, platform::Database *db)
{
    for (auto _ : state) {
        platform::Query q(*db, ViewSql);
        q.exec();
        int rows = 0;
        while (q.next()) {
            for (int i = 0; i < q.fieldCount(); ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}

void bareTable(benchmark::State &state, platform::Database *db)
{
    bench::RawConnection raw(*db);
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run(TableSql, {}, [](const bench::RawRow &row) { row.readEach(); }));
}

void rawView(benchmark::State &state, platform::Database *db)
{
    bench::RawConnection raw(*db);
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run(ViewSql, {}, [](const bench::RawRow &row) { row.readEach(); }));
}

void registerFor(const char *backend, platform::Database &db)
{
    platform::Database *on = &db;
    bench::registerTimed(backend, {
                                      {"Chart/View", [on](benchmark::State &state) { view(state, on); }},
                                      {"Chart/RawView", [on](benchmark::State &state) { rawView(state, on); }},
                                      {"Chart/BareTable", [on](benchmark::State &state) { bareTable(state, on); }},
                                  });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, fillChart, registerFor, bench::FirmContent::Schema);
}
