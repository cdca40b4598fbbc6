#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace vexa::bench {

/// Rows written into one table a batch at a time, for filling a benchmark's
/// tables: one INSERT of many rows per batch, its values bound by position
/// and converted as the layer converts what it binds, so that the table
/// holds what the program's own statements would have written. Runs in the
/// caller's transaction.
///
///     BulkInsert insert(db, u"INSERT INTO T (A, B, KA) VALUES"_s, u"(?, ?, 'F')"_s);
///     insert.add({a, b});
///     insert.finish();
class BulkInsert
{
public:
    /// `rowValues` is one row's parenthesised values, a `?` for each bound one.
    BulkInsert(platform::Database &db, const QString &insertInto, const QString &rowValues, int rowsPerStatement = 500);

    /// One row's values, in the order of the row's `?`.
    void add(const QVariantList &values);
    /// Writes the rows not yet written; throws DbError.
    void finish();

private:
    void write(QSqlQuery &statement);
    QSqlQuery statementFor(int rows) const;

    platform::Database &m_db;
    QString m_insertInto;
    QString m_rowValues;
    int m_rowsPerStatement;
    int m_valuesPerRow;
    QSqlQuery m_full;
    QVariantList m_pending;
};

} // namespace vexa::bench
