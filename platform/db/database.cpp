#include "platform/db/database.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>

namespace vexa::platform {

namespace {

QString nextConnectionName()
{
    static QAtomicInt serial;
    return QStringLiteral("vexa_%1").arg(serial.fetchAndAddRelaxed(1));
}

quint64 nextOpenSerial()
{
    static QAtomicInteger<quint64> serial;
    return ++serial;
}

QString savepointName(int depth)
{
    return QStringLiteral("VX_SP%1").arg(depth);
}

} // namespace

Database::Database()
    : m_name(nextConnectionName())
{
}

Database::~Database()
{
    close();
}

void Database::open(const ConnectionSettings &settings)
{
    close();
    m_settings = settings;
    m_openSerial = nextOpenSerial();
    m_dialect = SqlDialect::create(settings.backend);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_name);
        m_dialect->configure(db, settings);
        if (!db.open()) {
            const QSqlError error = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw DbError::fromSqlError(error, QString(), {}, true);
        }
    }
    try {
        m_dialect->prepareConnection(*this);
    } catch (...) {
        close();
        throw;
    }
}

void Database::close()
{
    m_depth = 0;
    // Prepared statements go before their connection.
    m_idleStatements.clear();
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

void Database::reconnect()
{
    const ConnectionSettings settings = m_settings;
    open(settings);
}

const SqlDialect &Database::dialect() const
{
    Q_ASSERT(m_dialect);
    return *m_dialect;
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_name, false);
}

void Database::exec(const QString &sql, const SqlParams &params)
{
    Query q(*this, sql);
    q.exec(params);
}

int Database::execCount(const QString &sql, const SqlParams &params)
{
    Query q(*this, sql);
    q.exec(params);
    return q.rowsAffected();
}

bool Database::tryExec(const QString &sql, const SqlParams &params, QString *error)
{
    const bool guarded = m_depth > 0;
    const QString savepoint = QStringLiteral("VX_TRY");
    if (guarded)
        runControl(QLatin1String("SAVEPOINT ") + savepoint);
    try {
        exec(sql, params);
    } catch (const DbError &e) {
        if (error)
            *error = e.text();
        if (guarded && !e.connectionLost())
            runControl(QLatin1String("ROLLBACK TO SAVEPOINT ") + savepoint);
        return false;
    }
    if (guarded)
        runControl(QLatin1String("RELEASE SAVEPOINT ") + savepoint);
    return true;
}

QVariant Database::scalar(const QString &sql, const SqlParams &params)
{
    Query q(*this, sql);
    q.exec(params);
    return q.next() ? q.value(0) : QVariant();
}

void Database::retrying(const std::function<void()> &work)
{
    try {
        work();
    } catch (const DbError &e) {
        if (!e.connectionLost() || m_depth > 0)
            throw;
        reconnect();
        work();
    }
}

bool Database::takeIdleStatement(const QString &sql, QSqlQuery &into)
{
    const auto idle = m_idleStatements.find(sql);
    if (idle == m_idleStatements.end())
        return false;
    into = std::move(idle->second);
    m_idleStatements.erase(idle);
    return true;
}

void Database::keepIdleStatement(const QString &sql, QSqlQuery &&statement)
{
    constexpr std::size_t MaxIdleStatements = 128;
    if (m_idleStatements.size() >= MaxIdleStatements)
        m_idleStatements.erase(m_idleStatements.begin());
    statement.finish();
    m_idleStatements.insert_or_assign(sql, std::move(statement));
}

QDateTime Database::serverNow()
{
    return Query::toDateTime(scalar(QStringLiteral("SELECT GETDATE() AS BUGUN")));
}

void Database::beginScope()
{
    if (m_depth == 0)
        runControl(m_dialect->beginTransactionSql());
    else
        runControl(QLatin1String("SAVEPOINT ") + savepointName(m_depth));
    ++m_depth;
}

void Database::commitScope()
{
    Q_ASSERT(m_depth > 0);
    if (m_depth == 1)
        runControl(QStringLiteral("COMMIT"));
    else
        runControl(QLatin1String("RELEASE SAVEPOINT ") + savepointName(m_depth - 1));
    --m_depth;
}

void Database::rollbackScope()
{
    Q_ASSERT(m_depth > 0);
    --m_depth;
    if (m_depth == 0) {
        runControl(QStringLiteral("ROLLBACK"));
    } else {
        runControl(QLatin1String("ROLLBACK TO SAVEPOINT ") + savepointName(m_depth));
        runControl(QLatin1String("RELEASE SAVEPOINT ") + savepointName(m_depth));
    }
}

void Database::runControl(const QString &sql)
{
    QSqlQuery q(handle());
    if (!q.exec(sql))
        throw DbError::fromSqlError(q.lastError(), sql, {}, m_dialect->isConnectionLost(q.lastError()));
}

void Database::noteError(const DbError &error)
{
    // A lost connection ends whatever transaction was open on it.
    if (error.connectionLost())
        m_depth = 0;
}

} // namespace vexa::platform
