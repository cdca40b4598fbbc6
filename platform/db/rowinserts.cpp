/*
 * Gathers rows into multi-row INSERT statements. add() appends each row to one flat list of values
 * and writes the list as soon as it holds a full statement's rows; that statement is created once
 * and run again for each full batch. finish() writes the remainder with a shorter one and returns
 * the total. It must be called at the end, since nothing else writes those last rows.
 */
#include "platform/db/rowinserts.h"

#include "platform/logicerror.h"

#include <algorithm>

namespace vexa::platform {

using namespace Qt::StringLiterals;

namespace {

constexpr int MostRows = 25;
constexpr int MostValues = 1000;

} // namespace

// With 8 columns, 1000 / 8 = 125 is cut to 25 rows; with 60 it is 16; above 1000 columns the
// quotient 0 is raised to 1. The inner maximum avoids a division by zero for an empty column list.
RowInserts::RowInserts(Database &db, const QString &table, const QStringList &columns, const QString &tail)
    : m_db(db)
    , m_table(table)
    , m_columns(columns)
    , m_tail(tail)
    , m_rowsPerStatement(std::clamp(MostValues / std::max<int>(1, int(columns.size())), 1, MostRows))
{
}

QStringList RowInserts::columnsOf(const SqlParams &values)
{
    QStringList names;
    names.reserve(values.size());
    for (const SqlParam &p : values)
        names << p.name;
    return names;
}

void RowInserts::add(const QVariantList &values)
{
    if (values.size() != m_columns.size())
        throw LogicError(u"%1: %2 değer, %3 sütun"_s.arg(m_table).arg(values.size()).arg(m_columns.size()));
    m_values.append(values);
    // A statement's placeholders are named as its rows come, so that a
    // single row (a record's history) names only its own.
    while (m_names.size() < m_values.size())
        m_names << u"V"_s + QString::number(m_names.size());
    if (m_values.size() < qsizetype(m_rowsPerStatement) * m_columns.size())
        return;
    if (!m_full)
        m_full.emplace(m_db, statement(m_rowsPerStatement));
    write(*m_full, m_rowsPerStatement);
}

void RowInserts::add(const SqlParams &values)
{
    QVariantList row;
    row.reserve(values.size());
    for (const SqlParam &p : values)
        row << p.value;
    add(row);
}

int RowInserts::finish()
{
    if (!m_values.isEmpty()) {
        const int rows = int(m_values.size() / m_columns.size());
        Query rest(m_db, statement(rows));
        write(rest, rows);
    }
    return m_inserted;
}

QString RowInserts::statement(int rows) const
{
    QStringList tuples;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        // Names lie row after row: with 3 columns, row 1 and column 2, both counted from 0, give
        // V5.
        for (qsizetype c = 0; c < m_columns.size(); ++c)
            row << u':' + m_names.at(r * m_columns.size() + c);
        tuples << u'(' + row.join(u", "_s) + u')';
    }
    QString sql = u"INSERT INTO "_s + m_table + u" ("_s + m_columns.join(u", "_s) + u") VALUES "_s + tuples.join(u", "_s);
    if (!m_tail.isEmpty())
        sql += u' ' + m_tail;
    return sql;
}

void RowInserts::write(Query &insert, int rows)
{
    const qsizetype count = qsizetype(rows) * m_columns.size();
    // Bound in the order the statement names them, which is the order bind() finds fastest on a
    // rerun.
    for (qsizetype i = 0; i < count; ++i)
        insert.bind(m_names.at(i), m_values.at(i));
    insert.exec();
    m_inserted += insert.rowsAffected();
    m_values.clear();
}

} // namespace vexa::platform
