#pragma once

#include "platform/db/connectionsettings.h"
#include "platform/db/sqlparam.h"
#include "platform/db/transactionaccess.h"

#include <QSqlQuery>
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

class QSqlDatabase;
class QDateTime;

namespace vexa::platform {

class SqlDialect;
class ServerStatement;
class DbError;
class Query;

/// One connection to a firm database. Owns the QtSql connection and its
/// dialect, keeps the depth of the open transaction scopes, and reopens the
/// connection when the server dropped it: whatever failed, the connection
/// is usable afterwards (or closed, and opened again by the next statement).
class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    /// Opens the connection; throws DbError (its text never carries the
    /// password) and leaves the connection closed on failure.
    void open(const ConnectionSettings &settings);
    void close();
    bool isOpen() const;

    /// Closes and opens again with the same settings.
    void reconnect();

    const ConnectionSettings &settings() const { return m_settings; }
    Backend backend() const { return m_settings.backend; }
    const SqlDialect &dialect() const;
    QSqlDatabase handle() const;
    QString connectionName() const { return m_name; }
    /// Changes at every open (a reconnect too) and is unique in the process,
    /// so a cache of what was read over the connection can tell it is stale.
    quint64 openSerial() const { return m_openSerial; }

    /// Runs one statement; throws DbError.
    void exec(const QString &sql, const SqlParams &params = {});
    /// Runs one statement and returns the number of rows it changed.
    int execCount(const QString &sql, const SqlParams &params = {});
    /// Runs one statement and tells whether it succeeded. Inside an open
    /// transaction the statement runs under a savepoint, so a failure leaves
    /// the transaction usable (PostgreSQL would otherwise abort it).
    bool tryExec(const QString &sql, const SqlParams &params = {}, QString *error = nullptr);
    /// The first column of the first row, or an invalid QVariant without rows.
    QVariant scalar(const QString &sql, const SqlParams &params = {});

    /// Runs `work`, and once more from its start when it failed for a reason
    /// that a fresh start may cure (a lost connection, a stale statement;
    /// DbError::isRetryable). Only when called outside every transaction
    /// scope: inside one, the error goes on to the caller, whose scope it
    /// has ended.
    void retrying(const std::function<void()> &work);

    /// The server's clock (SQLite: the clock of the machine holding the file).
    QDateTime serverNow();

    int transactionDepth() const { return m_depth; }

    /// Holds the lock `name` until the open transaction ends (commit or
    /// rollback); another workstation asking for it meanwhile waits. A step
    /// that tests what others may change at once (a balance, a delivered
    /// quantity) takes it inside the transaction that writes; several are
    /// taken in the order of their names. Outside a transaction: LogicError.
    void lockUntilTransactionEnds(const QString &name);

private:
    friend class Transaction;
    friend class Query;

    /// Names one transaction scope: the transaction it belongs to and the
    /// depth it was opened at.
    struct Scope
    {
        quint64 transaction = 0;
        int level = 0;
    };
    Scope beginScope(TransactionAccess access, std::chrono::milliseconds timeLimit);
    /// False once the scope's transaction has ended beneath it.
    bool isAlive(const Scope &scope) const;
    /// Whether the transaction of a dead scope went with a lost connection.
    bool lostWithConnection() const { return m_lostWithConnection; }
    void commitScope();
    void rollbackScope();
    void runControl(const QString &sql);
    /// Ends the open transaction after a failure, in whatever state the
    /// server left it, so that the connection is usable again.
    void abandonTransaction();
    void endTransaction();
    /// The server dropped the connection: its transaction and prepared
    /// statements are gone. Opens a new one; when that fails too, the next
    /// statement tries again.
    void recoverLostConnection();
    void ensureOpen();

    /// Counts the schema changes made over this connection; a statement
    /// prepared before the last one is prepared again.
    quint64 schemaSerial() const { return m_schemaSerial; }
    void noteSchemaChange();
    /// The statement (the driver's, or the server's own where the dialect
    /// runs it past the driver) left by a finished Query of `sql`.
    bool takeIdleStatement(const QString &sql, QSqlQuery &into, std::unique_ptr<ServerStatement> &server);
    void keepIdleStatement(const QString &sql, QSqlQuery &&statement, std::unique_ptr<ServerStatement> &&server);

    ConnectionSettings m_settings;
    std::unique_ptr<SqlDialect> m_dialect;
    QString m_name;
    int m_depth = 0;
    quint64 m_transactionSerial = 0;
    bool m_lostWithConnection = false;
    bool m_reopenPending = false;
    quint64 m_openSerial = 0;
    quint64 m_schemaSerial = 0;
    // Prepared statements that finished Query objects left behind, by their
    // SQL: PostgreSQL would otherwise PREPARE and DEALLOCATE every statement.
    // When the store is full, the one left longest ago goes.
    struct IdleStatement
    {
        QSqlQuery query;
        std::unique_ptr<ServerStatement> server;
        quint64 keptAt = 0;
    };
    std::map<QString, IdleStatement> m_idleStatements;
    quint64 m_keptStatements = 0;
};

} // namespace vexa::platform
