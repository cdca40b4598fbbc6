#include "core/counters/keys.h"

#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/sqldialect.h"
#include "platform/logicerror.h"

#include <optional>

namespace vexa::core {

using platform::Database;

double NoAlConn(Database &db, const QString &counter, const QString &table, const QString &column, int count)
{
    if (count < 1)
        throw platform::LogicError(QStringLiteral("%1 sayacından %2 anahtar istendi").arg(counter).arg(count));
    const QString t = platform::SqlDialect::checkedIdentifier(table.toUpper());
    const QString c = platform::SqlDialect::checkedIdentifier(column.toUpper());
    // One statement: the row lock of the UPDATE serialises the workstations
    // and RETURNING reads the value back under it. The subquery reads only
    // keys above the counter, which an index on the column finds at once.
    const QString sql = QLatin1String("UPDATE NOLAR SET FLAGNO = COALESCE((SELECT MAX(") + c + QLatin1String(") FROM ") + t
        + QLatin1String(" WHERE ") + c + QLatin1String(" > COALESCE(NOLAR.FLAGNO, 0)), NOLAR.FLAGNO, 0) + :ADET "
                                         "WHERE FLAG = :FLAG RETURNING FLAGNO");
    const auto take = [&db, &sql, &counter, count]() -> std::optional<double> {
        // The connection keeps the statement prepared between keys; scalar
        // runs it to its end, so that SQLite checkpoints between keys taken
        // outside a transaction.
        const QVariant key = db.scalar(sql, {{QStringLiteral("ADET"), count}, {QStringLiteral("FLAG"), counter}});
        if (!key.isValid())
            return std::nullopt;
        return key.toDouble() - (count - 1);
    };
    if (const std::optional<double> key = take())
        return *key;
    // A new counter. Two workstations may get here at once; the key on FLAG
    // keeps one row, the second insert does nothing, and both then increment.
    db.exec(QStringLiteral("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES (:FLAG, 0) ON CONFLICT (FLAG) DO NOTHING"),
            {{QStringLiteral("FLAG"), counter}});
    if (const std::optional<double> key = take())
        return *key;
    throw platform::DbError(platform::DbError::Kind::Statement, QStringLiteral("%1 sayacı okunamadı").arg(counter), sql);
}

double NoAl(Session &session, const QString &counter, const QString &table, const QString &column, int count)
{
    return NoAlConn(session.DBConn, counter, table, column, count);
}

} // namespace vexa::core
