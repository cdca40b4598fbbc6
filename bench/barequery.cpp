#include "bench/barequery.h"

#include "platform/db/database.h"
#include "platform/db/sqldialect.h"

#include <QSqlError>
#include <QSqlRecord>

namespace vexa::bench {

QSqlQuery preparedBare(const platform::Database &db, const QString &sql)
{
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    q.prepare(sql);
    return q;
}

int execBare(QSqlQuery &q, const platform::SqlParams &params, const platform::Database &db, const QString &column)
{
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
    q.finish();
    return values;
}

} // namespace vexa::bench
