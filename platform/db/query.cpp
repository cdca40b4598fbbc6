#include "platform/db/query.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/sqldialect.h"

#include <QRegularExpression>
#include <QSqlError>
#include <utility>

namespace vexa::platform {

Query::Query(Database &db)
    : m_db(db)
{
}

Query::Query(Query &&other) noexcept
    : m_db(other.m_db)
    , m_query(std::move(other.m_query))
    , m_record(std::move(other.m_record))
    , m_sql(std::move(other.m_sql))
    , m_bound(std::move(other.m_bound))
    , m_prepared(std::exchange(other.m_prepared, false))
    , m_preparedSql(std::move(other.m_preparedSql))
    , m_openSerial(std::exchange(other.m_openSerial, 0))
{
}

Query::~Query()
{
    giveBackStatement();
}

bool Query::giveBackStatement()
{
    const bool given = m_prepared && ownsStatement() && m_db.isOpen();
    if (given) {
        m_db.keepIdleStatement(m_preparedSql, std::move(m_query));
        m_openSerial = 0;
    }
    m_prepared = false;
    return given;
}

bool Query::ownsStatement() const
{
    return m_openSerial != 0 && m_openSerial == m_db.openSerial();
}

void Query::newStatement()
{
    m_query = QSqlQuery(m_db.handle());
    m_query.setForwardOnly(true);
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
    if (giveBackStatement())
        m_query = QSqlQuery();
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
    // The driver's statement is made when first needed, or taken from the
    // connection's prepared ones; one of a closed connection is useless.
    if (!ownsStatement())
        m_prepared = false;
    // PostgreSQL cannot prepare DDL and other utility statements, so a
    // statement without placeholders runs directly. A change of the schema
    // voids what was prepared before it (PostgreSQL refuses a cached plan
    // whose result changed).
    if (m_bound.isEmpty()) {
        static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|DROP|ALTER)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
        if (ddl.match(m_sql).hasMatch())
            m_db.dropIdleStatements();
        if (!ownsStatement())
            newStatement();
        return m_query.exec(m_db.dialect().nativeSql(m_sql));
    }
    if (!m_prepared) {
        // Kept by the text as written: the server's form follows from it.
        m_preparedSql = m_sql;
        if (m_db.takeIdleStatement(m_preparedSql, m_query)) {
            m_openSerial = m_db.openSerial();
            m_prepared = true;
        } else {
            if (!ownsStatement())
                newStatement();
            m_prepared = m_query.prepare(m_db.dialect().nativeSql(m_sql));
        }
    }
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

namespace {

/// Reads `count` digits at `pos`; -1 when any is not a digit.
int digits(QStringView text, qsizetype pos, int count)
{
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (int k = 0; k < count; ++k) {
        const char16_t c = text[pos + k].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool separatorAt(QStringView text, qsizetype pos, char16_t separator)
{
    return pos < text.size() && text[pos].unicode() == separator;
}

} // namespace

QDateTime Query::toDateTime(const QVariant &value)
{
    if (value.isNull())
        return QDateTime();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    // "yyyy-MM-dd[( |T)HH:mm[:ss[.zzz]]]", read by hand: list walks on SQLite
    // read every date-time this way, and QDateTime::fromString costs
    // microseconds a value.
    const QString string = value.toString();
    const QStringView text(string);
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0 || !separatorAt(text, 4, u'-') || !separatorAt(text, 7, u'-'))
        return QDateTime();
    const QDate date(year, month, day);
    if (text.size() == 10)
        return date.isValid() ? date.startOfDay() : QDateTime();
    if (!separatorAt(text, 10, u' ') && !separatorAt(text, 10, u'T'))
        return QDateTime();
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2);
    if (hour < 0 || minute < 0 || !separatorAt(text, 13, u':'))
        return QDateTime();
    int second = 0, msec = 0;
    qsizetype end = 16;
    if (separatorAt(text, 16, u':')) {
        second = digits(text, 17, 2);
        end = 19;
        if (separatorAt(text, 19, u'.')) {
            msec = digits(text, 20, 3);
            end = 23;
        }
    }
    const QTime time(hour, minute, second < 0 ? 0 : second, msec < 0 ? 0 : msec);
    if (second < 0 || msec < 0 || end != text.size() || !date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}

} // namespace vexa::platform
