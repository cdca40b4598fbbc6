#pragma once

#include "bench/rawstatements.h"
#include "platform/db/database.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace vexa::bench {

/// Rows written into one table a batch at a time, for filling a benchmark's
/// tables, their values converted as the layer converts what it binds, so
/// that the table holds what the program's own statements would have
/// written. On SQLite one INSERT of many rows per batch, its values bound by
/// position on the raw driver (rawstatements.h); on PostgreSQL the rows go
/// by COPY … FROM STDIN when finish() is called (a server parses a batch's
/// thousands of parameters more slowly than it writes the rows), unless a
/// value of `rowValues` is neither `?` nor a plain literal. Runs in the
/// caller's transaction; rows not finish()ed are not written.
///
///     BulkInsert insert(db, u"INSERT INTO T (A, B, KA) VALUES"_s, u"(?, ?, 'F')"_s);
///     insert.add({a, b});
///     insert.finish();
class BulkInsert
{
public:
    /// `rowValues` is one row's parenthesised values, a `?` for each bound one.
    BulkInsert(platform::Database &db, const QString &insertInto, const QString &rowValues, int rowsPerStatement = 500);
    ~BulkInsert();

    /// One row's values, in the order of the row's `?`.
    void add(const QVariantList &values);
    /// Writes the rows not yet written; stops the program when the server
    /// refuses them.
    void finish();

private:
    /// A column of the row: its value's place among the bound ones, or its
    /// literal in COPY's text (-1).
    struct Column
    {
        int bound = -1;
        QByteArray literal;
    };

    void write();
    bool prepareCopy(const QString &insertInto, const QString &rowValues);
    void addCopyRow(const QVariantList &values);

    const platform::Database &m_db;
    RawConnection m_raw;
    QString m_insertInto;
    QString m_rowValues;
    int m_rowsPerStatement;
    int m_valuesPerRow;
    QVariantList m_pending;
    // COPY on PostgreSQL: its command, the row's columns, the rows' text.
    QByteArray m_copy;
    std::vector<Column> m_columns;
    QByteArray m_copyRows;
};

/// ANALYZE after a fill, for the statistics autovacuum gathers soon after
/// (without them the planner may read every row of a key to sort them
/// instead of walking its index): on PostgreSQL every table of the schema
/// that holds a row, in one statement; nothing on SQLite. A bare ANALYZE
/// took a table at a time, five seconds for the firm's hundreds of empty
/// tables, whose plans it leaves as they were: the planner takes a table
/// with no pages for ten pages, analysed or not.
void analyzeFilledTables(platform::Database &db);

} // namespace vexa::bench
