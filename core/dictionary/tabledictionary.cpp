/*
 * Loads a table's columns and key with two queries and keeps them as plain values. A session
 * stores what it has read under the trimmed, upper-case table name and hands out copies. The
 * routines that give names for SQL first look the name up in the loaded columns, so text from a
 * caller does not reach a statement unmatched.
 */
#include "core/dictionary/tabledictionary.h"

#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"

#include <QHash>

namespace vexa::core {

using platform::DbError;
using platform::Query;

namespace {

/// The tables' dictionaries a session has read.
struct SessionDictionaries
{
    QHash<QString, TableDictionary> tables;
};

} // namespace

TableDictionary TableDictionary::read(platform::Database &db, const QString &table)
{
    TableDictionary d;
    d.m_table = table.trimmed().toUpper();
    const platform::SqlParams dosya{{QStringLiteral("DOSYA"), d.m_table}};

    // YSAHA's column NOTNULL is a reserved word on both servers.
    Query columns(db, QLatin1String("SELECT SADI, SACIK, TIP, BOY, ") + platform::SqlDialect::identifier(QStringLiteral("NOTNULL"))
                          + QLatin1String(" AS ZORUNLU FROM YSAHA WHERE DOSYA = :DOSYA ORDER BY SIRA"));
    columns.exec(dosya);
    while (columns.next()) {
        // Only the first letter of TIP counts. An empty TIP must become a null QChar below,
        // because at(0) on an empty text is out of range.
        const QString tip = columns.text(QStringLiteral("TIP")).trimmed().toUpper();
        d.m_columns.append({columns.text(QStringLiteral("SADI")).trimmed(), columns.text(QStringLiteral("SACIK")),
                            tip.isEmpty() ? QChar() : tip.at(0), int(columns.integer(QStringLiteral("BOY"))),
                            columns.text(QStringLiteral("ZORUNLU")).trimmed() == QLatin1String("E")});
    }

    // The key comes from a query of its own, so a table can be known and still have no key
    // columns.
    Query keys(db, QStringLiteral("SELECT F.ALANADI FROM YIND I JOIN YINDFIELD F ON F.IKOD = I.IKOD "
                                  "WHERE I.DOSYA = :DOSYA AND I.PK = 'T' ORDER BY F.INDFLDNO"));
    keys.exec(dosya);
    while (keys.next())
        d.m_keys << keys.text(QStringLiteral("ALANADI")).trimmed();
    return d;
}

TableDictionary TableDictionary::ofSession(Session &session, const QString &table)
{
    QHash<QString, TableDictionary> &tables = session.slot<SessionDictionaries>().tables;
    const QString name = table.trimmed().toUpper();
    // The result is a copy, so a later insert that rearranges the hash cannot leave the caller
    // with a dangling reference.
    if (const auto found = tables.constFind(name); found != tables.constEnd())
        return *found;
    TableDictionary d = read(session.DBConn, name);
    // Keeping an empty dictionary would make sqlTable() refuse the table for the rest of the
    // session.
    if (d.isKnown())
        tables.insert(name, d);
    return d;
}

// The pointer leads into m_columns, so it must not be kept beyond the life of this dictionary.
// When two entries differ only in case, the first one wins.
const TableDictionary::Column *TableDictionary::column(const QString &name) const
{
    const QString wanted = name.trimmed();
    for (const Column &c : m_columns)
        if (c.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString TableDictionary::sqlTable() const
{
    if (!isKnown())
        throw DbError(DbError::Kind::Statement, QStringLiteral("Sözlükte bulunmayan tablo: %1").arg(m_table));
    return platform::SqlDialect::checkedIdentifier(m_table.toUpper());
}

// The argument only finds the entry; the returned text is built from the entry's own name, so "
// kod " and "KOD" give the same result.
QString TableDictionary::sqlColumn(const QString &name) const
{
    const Column *c = column(name);
    if (!c)
        throw DbError(DbError::Kind::Statement, QStringLiteral("Sözlükte bulunmayan alan: %1.%2").arg(m_table, name.trimmed()));
    return platform::SqlDialect::checkedIdentifier(c->name.toUpper());
}

} // namespace vexa::core
