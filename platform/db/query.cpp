#include "platform/db/query.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/sqldialect.h"

#include <QSqlError>

namespace vexa::platform {

Query::Query(Database &db)
    : m_db(db)
{
    rebind();
}

void Query::rebind()
{
    m_query = QSqlQuery(m_db.handle());
    m_query.setForwardOnly(true);
    m_prepared = false;
    m_openSerial = m_db.openSerial();
}

void Query::release()
{
    m_query = QSqlQuery();
    m_prepared = false;
    m_openSerial = 0;
}

Query::Query(Database &db, const QString &sql)
    : Query(db)
{
    prepare(sql);
}

void Query::prepare(const QString &sql)
{
    m_sql = sql;
    m_bound.clear();
    m_record = QSqlRecord();
    m_prepared = false;
}

Query &Query::bind(const QString &name, const QVariant &value)
{
    const QString bare = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    for (SqlParam &p : m_bound) {
        if (p.name == bare) {
            p.value = value;
            return *this;
        }
    }
    m_bound.append({bare, value});
    return *this;
}

Query &Query::bind(const SqlParams &params)
{
    for (const SqlParam &p : params)
        bind(p.name, p.value);
    return *this;
}

bool Query::run()
{
    if (m_openSerial != m_db.openSerial())
        rebind();
    // PostgreSQL cannot prepare DDL and other utility statements, so a
    // statement without placeholders runs directly.
    if (m_bound.isEmpty())
        return m_query.exec(m_db.dialect().nativeSql(m_sql));
    m_prepared = m_prepared || m_query.prepare(m_db.dialect().nativeSql(m_sql));
    if (!m_prepared)
        return false;
    const SqlDialect &dialect = m_db.dialect();
    for (const SqlParam &p : std::as_const(m_bound))
        m_query.bindValue(QLatin1Char(':') + p.name, dialect.toDriver(p.value));
    return m_query.exec();
}

Query &Query::exec()
{
    bool ok = run();
    if (!ok && m_db.transactionDepth() == 0 && m_db.dialect().isConnectionLost(m_query.lastError())) {
        // The server dropped the connection between two operations: repeat
        // the statement once on a fresh one. Inside a transaction the work
        // went with the connection and only the caller can redo it.
        const QSqlError lost = m_query.lastError();
        release();
        try {
            m_db.reconnect();
        } catch (const DbError &) {
            throw DbError::fromSqlError(lost, m_sql, m_bound, true);
        }
        ok = run();
    }
    if (!ok) {
        const QSqlError error = m_query.lastError();
        DbError e = DbError::fromSqlError(error, m_sql, m_bound, m_db.dialect().isConnectionLost(error));
        m_db.noteError(e);
        throw e;
    }
    m_record = m_query.record();
    return *this;
}

Query &Query::exec(const SqlParams &params)
{
    bind(params);
    return exec();
}

bool Query::next()
{
    return m_query.next();
}

QVariant Query::value(int i) const
{
    return m_query.value(i);
}

QVariant Query::value(const QString &field) const
{
    const int i = m_record.indexOf(field);
    if (i < 0)
        throw DbError(DbError::Kind::Statement, QStringLiteral("Sonuçta %1 alanı yok").arg(field), m_sql);
    return m_query.value(i);
}

QDateTime Query::toDateTime(const QVariant &value)
{
    if (value.isNull())
        return QDateTime();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    QString text = value.toString();
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    for (const char *format : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(text, QLatin1String(format));
        if (dt.isValid())
            return dt;
    }
    return QDateTime();
}

} // namespace vexa::platform
