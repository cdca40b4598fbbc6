/*
 * Writes a table's insert, update and delete statements as text from its dictionary. One pass over
 * the columns fills the name, value and assignment lists together, so the insert's names and
 * placeholders stay in step; the key columns give the one condition that update and delete share.
 * The remaining routines hand that text to an updater or prepare the insert on a query.
 */
#include "core/dictionary/generatedsql.h"

#include "core/dictionary/tabledictionary.h"
#include "core/session/session.h"
#include "platform/data/statementupdater.h"
#include "platform/db/query.h"

#include <QStringList>

namespace vexa::core {

namespace {

/// `lines`, each but the last ending in `separator`, one a line.
QString joinedLines(const QStringList &lines, const QString &separator)
{
    return lines.join(separator + QLatin1Char('\n'));
}

} // namespace

std::unique_ptr<platform::StatementUpdater> UpdateStatements::updater() const
{
    return std::make_unique<platform::StatementUpdater>(insertSql, modifySql, deleteSql);
}

UpdateStatements UpdateSQLOlusturConn(const QString &table, platform::Database &db)
{
    if (table.trimmed().isEmpty())
        return {};
    const TableDictionary dictionary = TableDictionary::read(db, table);
    // Throws for a table without dictionary columns, so the column lists built below have at least
    // one entry.
    const QString t = dictionary.sqlTable();

    QStringList names, values, assignments;
    for (const TableDictionary::Column &c : dictionary.columns()) {
        const QString column = dictionary.sqlColumn(c.name);
        names << column;
        // The placeholder keeps the dictionary's spelling, not the upper case of sqlColumn: a
        // column Kod is bound as :Kod.
        values << QLatin1Char(':') + c.name;
        assignments << column + QLatin1String("=:") + c.name;
    }
    QStringList keys;
    // Key columns are among the assignments as well, so in an update :KOD sets the new key while
    // :OLD_KOD finds the row.
    for (const QString &key : dictionary.keyColumns())
        keys << dictionary.sqlColumn(key) + QLatin1String("=:OLD_") + key;

    const QString keyLines = joinedLines(keys, QStringLiteral(" AND"));
    UpdateStatements s;
    s.insertSql = QLatin1String("insert into ") + t + QLatin1String(" (\n") + joinedLines(names, QStringLiteral(","))
        + QLatin1String("\n) values (\n") + joinedLines(values, QStringLiteral(",")) + QLatin1String("\n)");
    s.modifySql = QLatin1String("update ") + t + QLatin1String(" set\n") + joinedLines(assignments, QStringLiteral(","))
        + QLatin1String("\n where \n") + keyLines;
    s.deleteSql = QLatin1String("delete from ") + t + QLatin1String(" where \n") + keyLines;
    return s;
}

UpdateStatements UpdateSQLOlustur(Session &session, const QString &table)
{
    return UpdateSQLOlusturConn(table, session.DBConn);
}

void InsertSQLAyarlaConn(const QString &table, platform::Query &query, platform::Database &db)
{
    query.prepare(UpdateSQLOlusturConn(table, db).insertSql);
}

void InsertSQLAyarla(Session &session, const QString &table, platform::Query &query)
{
    InsertSQLAyarlaConn(table, query, session.DBConn);
}

} // namespace vexa::core
