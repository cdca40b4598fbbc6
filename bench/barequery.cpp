/*
 * Runs SQL directly through QSqlQuery on the driver's handle, as a baseline for benchmarks of the
 * program's own data access. A caller prepares its statements once and hands the same query
 * objects to the functions that bind and execute them. The reading helpers stop the program on an
 * error, while the save loop reports it to the benchmark and returns.
 */
#include "bench/barequery.h"

#include "platform/db/database.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"

#include <QSqlError>
#include <QSqlRecord>

namespace vexa::bench {

QSqlQuery preparedBare(const platform::Database &db, const QString &sql)
{
    QSqlQuery q(db.handle());
    // Qt wants this set before the query is prepared or run; the result can then only be walked
    // forwards, as bareColumn does.
    q.setForwardOnly(true);
    q.prepare(sql);
    return q;
}

int execBare(QSqlQuery &q, const platform::SqlParams &params, const platform::Database &db, const QString &column)
{
    // The names in params carry no colon: a parameter KEY fills the placeholder :KEY.
    for (const platform::SqlParam &p : params)
        q.bindValue(u':' + p.name, db.dialect().toDriver(p.value));
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    const int index = q.record().indexOf(column);
    if (index < 0)
        qFatal("the SELECT gives no %s", qPrintable(column));
    return index;
}

QList<double> bareColumn(QSqlQuery &q, const platform::SqlParams &params, const platform::Database &db,
                         const QString &column)
{
    const int index = execBare(q, params, db, column);
    QList<double> values;
    while (q.next())
        values << q.value(index).toDouble();
    // Releases the result but keeps the statement prepared, so the next run only binds and
    // executes.
    q.finish();
    return values;
}

void bareReplaceRuns(benchmark::State &state, platform::Database &db, QSqlQuery &remove, const QVariantList &removeValues,
                     QSqlQuery &insert, const QList<QVariantList> &rows)
{
    const auto failed = [&state](const QSqlQuery &q) { state.SkipWithError(q.lastError().text().toUtf8().constData()); };
    for (auto _ : state) {
        platform::Transaction tx(db);
        for (int i = 0; i < removeValues.size(); ++i)
            remove.bindValue(i, removeValues[i]);
        if (!remove.exec())
            return failed(remove);
        for (const QVariantList &row : rows) {
            for (int i = 0; i < row.size(); ++i)
                insert.bindValue(i, row[i]);
            if (!insert.exec())
                return failed(insert);
        }
        tx.commit();
    }
}

} // namespace vexa::bench
