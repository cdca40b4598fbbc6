#include "bench/bulkinsert.h"

#include "platform/db/dberror.h"
#include "platform/db/sqldialect.h"

#include <QSqlError>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace vexa::bench {

BulkInsert::BulkInsert(platform::Database &db, const QString &insertInto, const QString &rowValues, int rowsPerStatement)
    : m_db(db)
    , m_insertInto(insertInto)
    , m_rowValues(rowValues)
    , m_rowsPerStatement(rowsPerStatement)
    , m_valuesPerRow(int(rowValues.count(u'?')))
    , m_full(statementFor(rowsPerStatement))
{
    m_pending.reserve(m_rowsPerStatement * m_valuesPerRow);
}

QSqlQuery BulkInsert::statementFor(int rows) const
{
    QStringList values;
    for (int r = 0; r < rows; ++r)
        values << m_rowValues;
    const QString sql = m_insertInto + u' ' + values.join(u", "_s);
    QSqlQuery statement(m_db.handle());
    if (!statement.prepare(m_db.dialect().nativeSql(sql)))
        throw platform::DbError::fromSqlError(statement.lastError(), sql, {},
                                              m_db.dialect().classify(m_db.handle(), statement.lastError()));
    return statement;
}

void BulkInsert::add(const QVariantList &values)
{
    Q_ASSERT(values.size() == m_valuesPerRow);
    const platform::SqlDialect &dialect = m_db.dialect();
    for (const QVariant &value : values)
        m_pending.append(dialect.toDriver(value));
    if (m_pending.size() == m_rowsPerStatement * m_valuesPerRow)
        write(m_full);
}

void BulkInsert::finish()
{
    if (m_pending.isEmpty())
        return;
    QSqlQuery rest = statementFor(int(m_pending.size() / m_valuesPerRow));
    write(rest);
}

void BulkInsert::write(QSqlQuery &statement)
{
    for (int i = 0; i < m_pending.size(); ++i)
        statement.bindValue(i, m_pending.at(i));
    if (!statement.exec())
        throw platform::DbError::fromSqlError(statement.lastError(), statement.lastQuery(), {},
                                              m_db.dialect().classify(m_db.handle(), statement.lastError()));
    m_pending.clear();
}

} // namespace vexa::bench
