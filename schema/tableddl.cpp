/*
 * Turns one dictionary table into the SQL that creates it on a given server. The column lines and
 * constraints are gathered into one CREATE TABLE, while plain indexes become statements of their
 * own behind it. The dialect decides the column types and whether an index may carry included
 * columns. Nothing is executed here; the caller gets the list and must run it in order.
 */
#include "schema/tableddl.h"

#include "platform/db/sqldialect.h"
#include "platform/usererror.h"
#include "schema/dictionarytable.h"

namespace vexa::schema {

namespace {

struct PrefixColumn
{
    const char *name;
    char tip;
    int size;
    bool notNull;
};

// The columns every history table begins with.
constexpr PrefixColumn historyPrefix[] = {
    {"LOGREFNO", 'F', 8, true}, {"LOGREFNOUST", 'F', 8, true}, {"LOGUSER", 'V', 100, true},
    {"LOGTARIH", 'D', 8, true}, {"LOGTIP", 'V', 1, true},      {"LOGACIK", 'T', 16, false},
};

// Builds one column definition, such as "LOGUSER <type> NOT NULL". A type code must be exactly one
// character: a blank or longer one never reaches the dialect, and it ends in the same UserError as
// a code for which the dialect returns no type.
QString columnLine(const platform::SqlDialect &dialect, const QString &table, const QString &name, const QString &tip,
                   int size, bool notNull)
{
    const QString type = tip.size() == 1 ? dialect.columnType(tip.at(0), size) : QString();
    if (type.isEmpty())
        throw platform::UserError(
            QStringLiteral("%1 tablosunun %2 alanının tipi geçersiz: %3").arg(table, name, tip));
    return platform::SqlDialect::checkedIdentifier(name) + QLatin1Char(' ') + type + (notNull ? QStringLiteral(" NOT NULL") : QString());
}

/// The key columns of an index; PostgreSQL takes no sort order inside a
/// constraint, so constraints name their columns only.
QStringList keyColumns(const DictionaryTable::Key &key, bool withOrder)
{
    QStringList list;
    for (const DictionaryTable::KeyColumn &c : key.columns) {
        // Columns marked "I" are not part of the key; includedColumns collects them instead.
        if (c.iorder == QLatin1String("I"))
            continue;
        QString column = platform::SqlDialect::checkedIdentifier(c.alanAdi);
        // Any mark other than "D", a blank one too, sorts ascending.
        if (withOrder)
            column += c.iorder == QLatin1String("D") ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
        list << column;
    }
    return list;
}

QStringList includedColumns(const DictionaryTable::Key &key)
{
    QStringList list;
    for (const DictionaryTable::KeyColumn &c : key.columns)
        if (c.iorder == QLatin1String("I"))
            list << platform::SqlDialect::checkedIdentifier(c.alanAdi);
    return list;
}

} // namespace

QStringList TableDdl::statements(const DictionaryTable &table, const QString &target, TableRole role,
                                 const platform::SqlDialect &dialect)
{
    const QString name = platform::SqlDialect::checkedIdentifier(target);
    QStringList parts;
    if (role == TableRole::History)
        for (const PrefixColumn &c : historyPrefix)
            parts << columnLine(dialect, target, QLatin1String(c.name), QString(QLatin1Char(c.tip)), c.size, c.notNull);
    // The dictionary's columns follow the history prefix, or come first in a data table. A length
    // that is not a number becomes 0 through toInt.
    for (const DictionaryTable::Column &c : table.columns)
        parts << columnLine(dialect, target, c.sadi, c.tip, c.boy.toInt(), c.notNull == QLatin1String("E"));

    QStringList indexes;
    if (role == TableRole::History) {
        // History rows are told apart by LOGREFNO alone. The dictionary's keys are left out, since
        // several log rows of one record would collide under its primary or unique key. For the
        // target KART_LOG the constraint is PK_KART_LOG.
        parts << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (LOGREFNO)").arg(platform::SqlDialect::checkedIdentifier(QLatin1String("PK_") + target));
    } else {
        for (const DictionaryTable::Key &key : table.keys) {
            const QString ikod = platform::SqlDialect::checkedIdentifier(key.ikod);
            // The fk mark decides whether a unique or plain index is made at all; a primary key is
            // written whatever its fk says. A key with neither mark adds nothing.
            const bool created = key.fk == QLatin1String("T");
            if (key.pk == QLatin1String("T")) {
                parts << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(ikod, keyColumns(key, false).join(QLatin1Char(',')));
            } else if (created && key.iunique == QLatin1String("T")) {
                parts << QStringLiteral("CONSTRAINT %1 UNIQUE (%2)").arg(ikod, keyColumns(key, false).join(QLatin1Char(',')));
            } else if (created) {
                // With the columns A (blank order), B ("D") and C ("I"), this gives "(A ASC,B
                // DESC)", and " INCLUDE (C)" follows where the server has included columns.
                QString sql = QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(ikod, name, keyColumns(key, true).join(QLatin1Char(',')));
                const QStringList included = includedColumns(key);
                // SQLite has no included columns; its index holds the key columns only.
                if (!included.isEmpty() && dialect.supportsIncludedIndexColumns())
                    sql += QStringLiteral(" INCLUDE (%1)").arg(included.join(QLatin1Char(',')));
                indexes << sql;
            }
        }
    }
    // The table stands first because the index statements name it.
    return QStringList{QStringLiteral("CREATE TABLE %1 (%2)").arg(name, parts.join(QLatin1Char(',')))} + indexes;
}

} // namespace vexa::schema
