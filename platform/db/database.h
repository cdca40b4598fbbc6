#pragma once

#include "platform/db/connectionsettings.h"
#include "platform/db/sqlparam.h"

#include <QSqlQuery>
#include <QString>
#include <functional>
#include <map>
#include <memory>

class QSqlDatabase;
class QDateTime;

namespace vexa::platform {

class SqlDialect;
class DbError;
class Query;

/// One connection to a firm database. Owns the QtSql connection and its
/// dialect, keeps the depth of the open transaction scopes, and reopens the
/// connection when the server dropped it.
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

    /// Runs `work`; when the connection turns out to be lost outside any
    /// transaction, reconnects once and runs it again.
    void retrying(const std::function<void()> &work);

    /// The server's clock (SQLite: the clock of the machine holding the file).
    QDateTime serverNow();

    int transactionDepth() const { return m_depth; }

private:
    friend class Transaction;
    friend class Query;
    void beginScope();
    void commitScope();
    void rollbackScope();
    void runControl(const QString &sql);
    void noteError(const DbError &error);
    bool takeIdleStatement(const QString &sql, QSqlQuery &into);
    void keepIdleStatement(const QString &sql, QSqlQuery &&statement);
    void dropIdleStatements() { m_idleStatements.clear(); }

    ConnectionSettings m_settings;
    std::unique_ptr<SqlDialect> m_dialect;
    QString m_name;
    int m_depth = 0;
    int m_savepointSerial = 0;
    quint64 m_openSerial = 0;
    // Prepared statements that finished Query objects left behind, by their
    // SQL: PostgreSQL would otherwise PREPARE and DEALLOCATE every statement.
    std::map<QString, QSqlQuery> m_idleStatements;
};

} // namespace vexa::platform
