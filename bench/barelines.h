#pragma once

// A document's lines written and read back by bare statements, for the
// bare variants of the document saves.

#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/tabledictionary.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/fieldvalue.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <utility>
#include <vector>

namespace vexa::bench {

/// The lines of one document in `table` under `keyColumn` = `key`, taken
/// from `lines` into plain lists: `write` writes them as the lines writer
/// does, by difference: it reads the document's own rows (those that meet
/// `ownRows` too, when given) into plain lists, updates the columns that
/// differ of each row whose line is there by its line key (the table's
/// primary key column beside `keyColumn`), inserts the others through the
/// table's generated INSERT, prepared once, and deletes the rows whose
/// lines are gone; `readBack` reads the own rows in SIRANO order into plain
/// lists.
class BareLines
{
public:
    BareLines(platform::Database &db, const QString &table, const QString &keyColumn, double key,
              const platform::Dataset &lines, const QString &ownRows = {})
        : m_db(db)
        , m_table(table)
        , m_keyColumn(keyColumn)
        , m_key{{keyColumn, key}}
        , m_columns(core::TableDictionary::read(db, table).columns())
        , m_insert(db)
        , m_stored(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :%3").arg(names(m_columns), table, keyColumn) + own(ownRows))
        , m_readBack(db, QStringLiteral("SELECT * FROM %1 WHERE %2 = :%2").arg(table, keyColumn) + own(ownRows)
                             + QStringLiteral(" ORDER BY SIRANO"))
    {
        const core::TableDictionary dictionary = core::TableDictionary::read(db, table);
        for (const QString &column : dictionary.keyColumns())
            if (column.compare(keyColumn, Qt::CaseInsensitive) != 0)
                m_lineKey = indexOf(m_columns, column);
        for (const core::TableDictionary::Column &column : m_columns)
            m_types.push_back(core::fieldType(column.tip).value_or(platform::FieldType::Text));
        for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
            QVariantList row;
            for (const core::TableDictionary::Column &column : m_columns) {
                const platform::Field *field = lines.findField(column.name);
                row << (field ? lines.valueAt(recNo, field->index()) : QVariant());
            }
            m_rows << row;
        }
        core::InsertSQLAyarlaConn(table, m_insert, db);
    }
    ~BareLines() { m_insert.finish(); }

    /// Line `row` (from 0) changed in `column`, as an edit of the document's
    /// line changes it before its save.
    void change(int row, const QString &column, const QVariant &value) { m_rows[row][indexOf(m_columns, column)] = value; }

    /// Inside the caller's transaction.
    void write()
    {
        QHash<QString, QVariantList> stored;
        m_stored.exec(m_key);
        while (m_stored.next()) {
            QVariantList row;
            for (int c = 0; c < m_columns.size(); ++c) {
                QVariant value = m_stored.value(c);
                platform::fieldvalue::normalize(value, m_types[std::size_t(c)]);
                row << value;
            }
            stored.insert(keyText(row), row);
        }
        m_stored.finish();
        std::vector<int> added;
        QList<QVariantList> kept;
        for (int r = 0; r < m_rows.size(); ++r) {
            const auto found = stored.find(keyText(m_rows.at(r)));
            if (found == stored.end()) {
                added.push_back(r);
                continue;
            }
            kept << found.value();
            stored.erase(found);
            QStringList assignments;
            platform::SqlParams values;
            for (int c = 0; c < m_columns.size(); ++c) {
                const QString &name = m_columns.at(c).name;
                if (c == m_lineKey || name.compare(m_keyColumn, Qt::CaseInsensitive) == 0)
                    continue;
                QVariant value = m_rows.at(r).at(c);
                platform::fieldvalue::normalize(value, m_types[std::size_t(c)]);
                if (value == kept.last().at(c))
                    continue;
                assignments << name + QStringLiteral(" = :") + name;
                values.append({name, value});
            }
            if (!assignments.isEmpty())
                m_db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :%3 AND %4 = :%4")
                              .arg(m_table, assignments.join(QStringLiteral(", ")), m_keyColumn, lineKeyName()),
                          m_key + values + platform::SqlParams{{lineKeyName(), m_rows.at(r).at(m_lineKey)}});
        }
        for (const QVariantList &gone : std::as_const(stored))
            m_db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :%2 AND %3 = :%3").arg(m_table, m_keyColumn, lineKeyName()),
                      m_key + platform::SqlParams{{lineKeyName(), gone.at(m_lineKey)}});
        for (const int r : added) {
            for (int c = 0; c < m_columns.size(); ++c)
                m_insert.bind(m_columns.at(c).name, m_rows.at(r).at(c));
            m_insert.exec();
        }
        benchmark::DoNotOptimize(kept);
    }

    /// The stored rows, each its columns in the table's order of SELECT *.
    QList<QVariantList> readBack()
    {
        QList<QVariantList> stored;
        m_readBack.exec(m_key);
        while (m_readBack.next()) {
            QVariantList row;
            for (int c = 0; c < m_readBack.fieldCount(); ++c)
                row << m_readBack.value(c);
            stored << row;
        }
        m_readBack.finish();
        benchmark::DoNotOptimize(stored);
        return stored;
    }

    /// The position of `column` in the rows readBack gives.
    int indexOf(const QString &column) const { return m_readBack.indexOf(column); }

private:
    static QString own(const QString &ownRows) { return ownRows.isEmpty() ? QString() : QStringLiteral(" AND ") + ownRows; }
    static QString names(const QList<core::TableDictionary::Column> &columns)
    {
        QStringList list;
        for (const core::TableDictionary::Column &column : columns)
            list << column.name;
        return list.join(QStringLiteral(", "));
    }
    static int indexOf(const QList<core::TableDictionary::Column> &columns, const QString &name)
    {
        for (int c = 0; c < columns.size(); ++c)
            if (columns.at(c).name.compare(name, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    }
    QString lineKeyName() const { return m_columns.at(m_lineKey).name; }
    QString keyText(const QVariantList &row) const
    {
        return platform::fieldvalue::text(row.at(m_lineKey), m_types[std::size_t(m_lineKey)]);
    }

    platform::Database &m_db;
    QString m_table;
    QString m_keyColumn;
    platform::SqlParams m_key;
    QList<core::TableDictionary::Column> m_columns;
    std::vector<platform::FieldType> m_types;
    int m_lineKey = -1;
    QList<QVariantList> m_rows;
    platform::Query m_insert;
    platform::Query m_stored;
    platform::Query m_readBack;
};

} // namespace vexa::bench
