/*
 * Runs SQL over one named QtSql connection and counts how deep its transaction scopes are nested.
 * The outermost scope is a real transaction, an inner one a savepoint named after its depth, and
 * m_depth falls back to zero when the whole transaction ends. Control statements go through
 * runControl, which reconnects when it finds the connection lost and then still throws, so code
 * that ends a transaction after an error first asks connectionLost. Finished prepared statements
 * are stored by their SQL for reuse and dropped before the connection closes or after a schema
 * change.
 */
#include "platform/db/database.h"

#include "platform/db/connectionsetup.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/logicerror.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>

#include <algorithm>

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
    m_dialect->checkBeforeOpen(settings);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_name);
        m_dialect->configure(db, settings);
        if (!db.open()) {
            const QSqlError error = db.lastError();
            // QtSql requires that no QSqlDatabase copy is left when its connection is removed, so
            // this one is let go first.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw DbError::fromSqlError(error, QString(), {}, DbError::Kind::Connection);
        }
    }
    try {
        m_dialect->prepareConnection(*this);
        runConnectionSetups(*this);
    } catch (...) {
        // The driver is open by now, so a failing set-up has to close it again to leave nothing
        // half prepared.
        close();
        throw;
    }
    // A file made now is opened as any other firm file from here on.
    m_settings.createFile = false;
}

void Database::close()
{
    // No ROLLBACK is sent: an open transaction ends with its connection, and depth 0 makes its
    // scopes dead for isAlive.
    m_depth = 0;
    m_reopenPending = false;
    // Prepared statements go before their connection.
    m_idleStatements.clear();
    if (!QSqlDatabase::contains(m_name))
        return;
    if (isOpen())
        runConnectionTeardowns(*this);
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
    const QString savepoint = QStringLiteral("VX_TRY");
    // A statement gone stale is prepared afresh and tried once more.
    for (int attempt = 0;; ++attempt) {
        const bool guarded = m_depth > 0;
        if (guarded)
            runControl(QLatin1String("SAVEPOINT ") + savepoint);
        try {
            exec(sql, params);
        } catch (const DbError &e) {
            // With the connection lost, the savepoint is gone too, and there is nothing to roll
            // back or release.
            const bool lost = e.connectionLost();
            if (guarded && !lost)
                runControl(QLatin1String("ROLLBACK TO SAVEPOINT ") + savepoint);
            if (e.kind() == DbError::Kind::SchemaChanged && attempt == 0) {
                // ROLLBACK TO undoes the work but keeps the savepoint; without this RELEASE the
                // second attempt would stack another of the same name on it.
                if (guarded)
                    runControl(QLatin1String("RELEASE SAVEPOINT ") + savepoint);
                continue;
            }
            if (error)
                *error = e.text();
            if (guarded && !lost)
                runControl(QLatin1String("RELEASE SAVEPOINT ") + savepoint);
            return false;
        }
        if (guarded)
            runControl(QLatin1String("RELEASE SAVEPOINT ") + savepoint);
        return true;
    }
}

QVariant Database::scalar(const QString &sql, const SqlParams &params)
{
    Query q(*this, sql);
    q.exec(params);
    if (!q.next())
        return QVariant();
    const QVariant value = q.value(0);
    // Past the row, so that a statement of one row (an UPDATE … RETURNING
    // too) runs to its end: SQLite checkpoints its write-ahead log only after
    // a statement that finished, never after one reset at a row.
    q.next();
    return value;
}

// `work` may run twice, so whatever it changes outside the database must bear repeating; an error
// of the second run goes to the caller.
void Database::retrying(const std::function<void()> &work)
{
    const bool outermost = m_depth == 0;
    try {
        work();
    } catch (const DbError &e) {
        if (!outermost || !e.isRetryable())
            throw;
        Q_ASSERT(m_depth == 0);
        ensureOpen();
        work();
    }
}

QDateTime Database::serverNow()
{
    return Query::toDateTime(scalar(QStringLiteral("SELECT GETDATE() AS BUGUN")));
}

void Database::lockUntilTransactionEnds(const QString &name)
{
    if (m_depth == 0)
        throw LogicError(QStringLiteral("Kilit %1 bir işlem dışında istendi").arg(name));
    m_dialect->lockUntilTransactionEnds(*this, name);
}

// The first call sends the dialect's begin statement and returns level 0 with m_depth at 1; a
// second one inside it sends SAVEPOINT VX_SP1, returns level 1 and leaves m_depth at 2. The depth
// rises only after the savepoint was made, so a failure does not count a scope that never opened.
Database::Scope Database::beginScope(TransactionAccess access, std::chrono::milliseconds timeLimit)
{
    ensureOpen();
    if (m_depth > 0) {
        runControl(QLatin1String("SAVEPOINT ") + savepointName(m_depth));
        return {m_transactionSerial, m_depth++};
    }
    const QString begin = m_dialect->beginTransactionSql(access);
    try {
        runControl(begin);
    } catch (const DbError &e) {
        // Nothing had begun, so nothing was lost: begin on the new connection.
        if (!e.connectionLost() || !isOpen())
            throw;
        runControl(begin);
    }
    // A new serial makes scopes left from earlier transactions dead, even where their level would
    // fit the new depth.
    ++m_transactionSerial;
    m_depth = 1;
    m_lostWithConnection = false;
    try {
        m_dialect->transactionBegun(*this, access, timeLimit);
    } catch (const DbError &e) {
        if (!e.connectionLost())
            abandonTransaction();
        throw;
    }
    return {m_transactionSerial, 0};
}

// A scope of level 1 lives while m_depth is 2 or more; at depth 1 its savepoint is gone.
bool Database::isAlive(const Scope &scope) const
{
    return scope.transaction == m_transactionSerial && m_depth > scope.level;
}

void Database::commitScope()
{
    Q_ASSERT(m_depth > 0);
    // The error thrown by the check for a failed transaction is caught below too, so the
    // transaction is rolled back before the caller hears of it.
    try {
        if (m_depth > 1) {
            runControl(QLatin1String("RELEASE SAVEPOINT ") + savepointName(m_depth - 1));
            --m_depth;
            return;
        }
        // PostgreSQL answers COMMIT of a transaction that a failed statement
        // aborted with a silent ROLLBACK: the caller must hear of it.
        if (m_dialect->serverTransaction(handle()) == SqlDialect::ServerTransaction::Failed)
            throw DbError(DbError::Kind::Statement,
                          QStringLiteral("İşlem sırasında bir komut başarısız oldu; işlem geri alındı"),
                          QStringLiteral("COMMIT"));
        runControl(QStringLiteral("COMMIT"));
    } catch (const DbError &e) {
        // A refused COMMIT (a deferred check) or RELEASE ends the whole
        // transaction: PostgreSQL has rolled it back, SQLite would keep it
        // open with its locks.
        if (!e.connectionLost())
            abandonTransaction();
        throw;
    }
    endTransaction();
}

void Database::rollbackScope()
{
    Q_ASSERT(m_depth > 0);
    // Read before any statement runs, because a failure may set m_depth to 0 and the catch still
    // needs to know which kind of scope it was.
    const bool nested = m_depth > 1;
    try {
        if (nested) {
            const QString savepoint = savepointName(m_depth - 1);
            runControl(QLatin1String("ROLLBACK TO SAVEPOINT ") + savepoint);
            runControl(QLatin1String("RELEASE SAVEPOINT ") + savepoint);
            --m_depth;
            return;
        }
        runControl(QStringLiteral("ROLLBACK"));
    } catch (const DbError &e) {
        if (!e.connectionLost())
            abandonTransaction();
        // A transaction that ended beneath a failed ROLLBACK is what was
        // asked for; the callers of a savepoint hear that their work is gone.
        if (nested)
            throw;
        return;
    }
    endTransaction();
}

void Database::runControl(const QString &sql)
{
    QSqlQuery q(handle());
    if (q.exec(sql))
        return;
    const QSqlError error = q.lastError();
    // Classified while the failed connection is still there to be asked; the query is then let go,
    // because recovery removes that connection.
    const DbError::Kind kind = m_dialect->classify(handle(), error);
    q = QSqlQuery();
    if (kind == DbError::Kind::Connection)
        recoverLostConnection();
    throw DbError::fromSqlError(error, sql, {}, kind);
}

void Database::abandonTransaction()
{
    m_lostWithConnection = false;
    // SQLite refuses a ROLLBACK when no transaction is open, so it is sent only where the server
    // still holds one.
    if (m_dialect->serverTransaction(handle()) != SqlDialect::ServerTransaction::None) {
        QSqlQuery q(handle());
        if (!q.exec(QStringLiteral("ROLLBACK"))) {
            // Only a new connection is sure to hold no transaction.
            q = QSqlQuery();
            recoverLostConnection();
            // The recovery sets this when m_depth was above 0, but here a failed statement ended
            // the transaction, not a dropped connection.
            m_lostWithConnection = false;
            return;
        }
    }
    endTransaction();
}

void Database::endTransaction()
{
    m_depth = 0;
    m_dialect->transactionEnded(*this);
}

void Database::recoverLostConnection()
{
    // Taken before the depth is cleared: it lets a dead scope learn that its transaction went with
    // the connection. A failed reconnect is not thrown, so the caller still reports the error that
    // started the recovery.
    const bool inTransaction = m_depth > 0;
    m_depth = 0;
    m_lostWithConnection = inTransaction;
    try {
        reconnect();
    } catch (const DbError &) {
        m_reopenPending = true;
    }
}

void Database::ensureOpen()
{
    if (m_reopenPending) {
        reconnect();
        m_reopenPending = false;
    }
}

void Database::noteSchemaChange()
{
    // The serial marks statements still in use as outdated; the idle ones are simply dropped.
    ++m_schemaSerial;
    m_idleStatements.clear();
}

bool Database::takeIdleStatement(const QString &sql, QSqlQuery &into, std::unique_ptr<ServerStatement> &server)
{
    const auto idle = m_idleStatements.find(sql);
    if (idle == m_idleStatements.end())
        return false;
    // Moved out and erased, so a statement has one user at a time: a second Query of the same SQL
    // meanwhile finds nothing here.
    into = std::move(idle->second.query);
    server = std::move(idle->second.server);
    m_idleStatements.erase(idle);
    return true;
}

void Database::keepIdleStatement(const QString &sql, QSqlQuery &&statement, std::unique_ptr<ServerStatement> &&server)
{
    constexpr std::size_t MaxIdleStatements = 128;
    if (m_idleStatements.size() >= MaxIdleStatements) {
        // keptAt grows with each statement kept, so the smallest belongs to the one left longest
        // ago: with 128 stored, the next arrival drops it.
        const auto oldest = std::min_element(m_idleStatements.begin(), m_idleStatements.end(),
                                             [](const auto &a, const auto &b) { return a.second.keptAt < b.second.keptAt; });
        m_idleStatements.erase(oldest);
    }
    // finish ends the result set but keeps the statement prepared, so an idle one holds no open
    // cursor.
    statement.finish();
    m_idleStatements.insert_or_assign(sql, IdleStatement{std::move(statement), std::move(server), ++m_keptStatements});
}

} // namespace vexa::platform
