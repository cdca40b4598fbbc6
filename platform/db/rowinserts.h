#pragma once

#include "platform/db/query.h"
#include "platform/db/sqlparam.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace vexa::platform {

class Database;

/// Rows of one table written several to a statement: an INSERT of as many
/// rows as keep it to some thousand values (at most 25), prepared once, and
/// one more for the rows left at the end, so that thousands of rows cost a
/// few hundred round trips to the server instead of one each. Each row's
/// values come in the columns' order; `tail` follows the rows (an
/// ON CONFLICT clause). Inside the caller's transaction, as a statement is.
///
///     RowInserts serials(db, u"STOKHAR_SNO"_s, {u"STHARREFNO"_s, u"SERINO"_s});
///     for (const Serial &s : list)
///         serials.add({s.refNo, s.number});
///     serials.finish();
class RowInserts
{
public:
    RowInserts(Database &db, const QString &table, const QStringList &columns, const QString &tail = {});

    /// One row; written once a statement's rows are complete.
    void add(const QVariantList &values);
    /// One row of a row type's params(), which name every column in order.
    void add(const SqlParams &values);
    /// Writes the rows not written yet; the number of rows the statements
    /// inserted (a tail of DO NOTHING skips some).
    int finish();

    /// The names of `values`, the columns of such rows.
    static QStringList columnsOf(const SqlParams &values);

private:
    QString statement(int rows) const;
    void write(Query &insert, int rows);

    Database &m_db;
    QString m_table;
    QStringList m_columns;
    QString m_tail;
    int m_rowsPerStatement = 1;
    /// The placeholders of a statement's values, row after row.
    QStringList m_names;
    QVariantList m_values;
    std::optional<Query> m_full;
    int m_inserted = 0;
};

} // namespace vexa::platform
