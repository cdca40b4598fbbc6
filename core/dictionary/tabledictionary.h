#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace vexa::platform {
class Database;
}

namespace vexa::core {

class Session;

/// What the firm's field dictionary says of one table: its YSAHA columns in
/// their order (SIRA) and the columns of its primary key (the YIND row with
/// PK 'T', whose code begins "PK_", columns in INDFLDNO order). It is also
/// the check that a table or column name may stand in SQL text: only names
/// the dictionary knows come out of sqlTable() and sqlColumn().
class TableDictionary
{
public:
    struct Column
    {
        QString name;
        QString label;
        QChar tip;
        int size = 0;
        bool required = false;
    };

    /// Reads the dictionary rows of `table` (trimmed, upper case); a table
    /// the dictionary lacks gives no columns. Throws DbError.
    static TableDictionary read(platform::Database &db, const QString &table);
    /// read() on the session's connection, once per table a session knows:
    /// the firm's dictionary changes only by the schema's upgrade, which
    /// runs before a session works. A table the dictionary lacks is read
    /// again each time.
    static TableDictionary ofSession(Session &session, const QString &table);

    const QString &table() const { return m_table; }
    bool isKnown() const { return !m_columns.isEmpty(); }
    const QList<Column> &columns() const { return m_columns; }
    const QStringList &keyColumns() const { return m_keys; }
    /// The column of that name, ignoring case, or nullptr.
    const Column *column(const QString &name) const;
    bool isKey(const QString &column) const { return m_keys.contains(column, Qt::CaseInsensitive); }

    /// The table's name as it stands in SQL; throws DbError when the
    /// dictionary does not know the table.
    QString sqlTable() const;
    /// A column's name as it stands in SQL; throws DbError when it is not a
    /// dictionary column of the table.
    QString sqlColumn(const QString &name) const;

private:
    QString m_table;
    QList<Column> m_columns;
    QStringList m_keys;
};

} // namespace vexa::core
