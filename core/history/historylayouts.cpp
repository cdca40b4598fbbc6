/*
 * Works out, for a table and its _LOG twin, which columns history rows copy and which columns form
 * the key, and caches the answer per connection. Column names come from the database catalogue,
 * key columns from the dictionary tables YIND and YINDFIELD.
 */
#include "core/history/historylayouts.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/sqldialect.h"

namespace vexa::core {

namespace {

QStringList copiedColumns(platform::Database &db, const QString &table)
{
    const QStringList own = db.dialect().columns(db, table);
    QStringList copied;
    // Walking the _LOG table's columns gives the result its order. With own columns A, B, C and a
    // _LOG holding the leading six, then C, A, D, the result is C, A.
    for (const QString &column : db.dialect().columns(db, table + QLatin1String("_LOG"))) {
        if (HistoryLayouts::leadingColumns().contains(column, Qt::CaseInsensitive)
            || !own.contains(column, Qt::CaseInsensitive))
            continue;
        platform::SqlCondition::checkIdentifier(column);
        copied << column;
    }
    return copied;
}

QStringList keyColumns(platform::Database &db, const QString &table)
{
    platform::Query q(db, QStringLiteral("SELECT F.ALANADI FROM YINDFIELD F JOIN YIND I ON I.IKOD = F.IKOD\n"
                                         "WHERE I.DOSYA = :DOSYA AND I.PK = 'T' ORDER BY F.INDFLDNO"));
    q.bind(QStringLiteral("DOSYA"), table).exec();
    QStringList columns;
    while (q.next()) {
        const QString column = q.text(QStringLiteral("ALANADI")).trimmed();
        // These names later become part of SQL text, where they cannot be bound as parameters, so
        // each is checked first.
        platform::SqlCondition::checkIdentifier(column);
        columns << column;
    }
    return columns;
}

} // namespace

const QStringList &HistoryLayouts::leadingColumns()
{
    // The order is binding: the history writer puts these names first in its insert and supplies
    // its first six values by position.
    static const QStringList names{QStringLiteral("LOGREFNO"), QStringLiteral("LOGREFNOUST"), QStringLiteral("LOGUSER"),
                                   QStringLiteral("LOGTARIH"),  QStringLiteral("LOGTIP"),      QStringLiteral("LOGACIK")};
    return names;
}

HistoryLayouts::Layout HistoryLayouts::layout(platform::Database &db, const QString &table)
{
    Connection &connection = m_connections[&db];
    // A changed serial means the connection was reopened, so all its cached tables are dropped at
    // once.
    if (connection.openSerial != db.openSerial())
        connection = Connection{db.openSerial(), {}};
    const QString key = table.toUpper();
    auto found = connection.tables.constFind(key);
    // Both lists are read before the insert, so if either read throws, no half-filled layout is
    // cached.
    if (found == connection.tables.cend())
        found = connection.tables.insert(key, Layout{copiedColumns(db, table), keyColumns(db, table)});
    return *found;
}

} // namespace vexa::core
