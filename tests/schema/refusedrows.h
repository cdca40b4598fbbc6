#pragma once

#include "platform/db/database.h"

#include <QString>

namespace vexa::testing {

/// Makes `table` refuse every new row whose `column` passes `test` (an SQL
/// condition, %1 standing for the column), and with `updated` every row
/// changed so, so that a test can make one row of many fail: a check on
/// PostgreSQL, a trigger's refusal on SQLite.
inline void refuseRows(platform::Database &db, const QString &table, const QString &column, const QString &test,
                       bool updated = false)
{
    const QString name = table + QLatin1String("_RET");
    if (db.backend() == platform::Backend::Postgres) {
        db.exec(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 CHECK (NOT (%3))").arg(table, name, test.arg(column)));
        return;
    }
    const QString refusal = QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'ret'); END");
    db.exec(refusal.arg(name, QStringLiteral("INSERT"), table, test.arg(QLatin1String("NEW.") + column)));
    if (updated)
        db.exec(refusal.arg(name + QLatin1String("_UPD"), QStringLiteral("UPDATE"), table,
                            test.arg(QLatin1String("NEW.") + column)));
}

} // namespace vexa::testing
