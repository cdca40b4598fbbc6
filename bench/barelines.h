#pragma once

// A document's lines written and read back by bare statements, for the
// bare variants of the document saves.

#include "core/dictionary/generatedsql.h"
#include "core/dictionary/tabledictionary.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QList>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <utility>

namespace vexa::bench {

/// The lines of one document in `table` under `keyColumn` = `key`, taken
/// from `lines` into plain lists: `write` deletes the document's own rows
/// (those that meet `ownRows` too, when given) and inserts every row again
/// through the table's generated INSERT, prepared once; `readBack` reads
/// the own rows in SIRANO order into plain lists.
class BareLines
{
public:
    BareLines(platform::Database &db, const QString &table, const QString &keyColumn, double key,
              const platform::Dataset &lines, const QString &ownRows = {})
        : m_db(db)
        , m_key{{keyColumn, key}}
        , m_columns(core::TableDictionary::read(db, table).columns())
        , m_insert(db)
        , m_delete(QStringLiteral("DELETE FROM %1 WHERE %2 = :%2").arg(table, keyColumn) + own(ownRows))
        , m_readBack(db, QStringLiteral("SELECT * FROM %1 WHERE %2 = :%2").arg(table, keyColumn) + own(ownRows)
                             + QStringLiteral(" ORDER BY SIRANO"))
    {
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

    /// Inside the caller's transaction.
    void write()
    {
        m_db.exec(m_delete, m_key);
        for (const QVariantList &row : std::as_const(m_rows)) {
            for (int c = 0; c < m_columns.size(); ++c)
                m_insert.bind(m_columns.at(c).name, row.at(c));
            m_insert.exec();
        }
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

    platform::Database &m_db;
    platform::SqlParams m_key;
    QList<core::TableDictionary::Column> m_columns;
    QList<QVariantList> m_rows;
    platform::Query m_insert;
    QString m_delete;
    platform::Query m_readBack;
};

} // namespace vexa::bench
