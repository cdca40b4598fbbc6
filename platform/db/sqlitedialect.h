#pragma once

#include "platform/db/sqldialect.h"

#include <memory>

namespace vexa::platform {

/// SQLite: a firm in one file. WAL mode with a busy time-out, write
/// transactions begun IMMEDIATE, Turkish text rules through a registered
/// collation and registered functions. One dialect object serves one
/// connection and keeps what SQLite lets a connection watch.
class SqliteDialect final : public SqlDialect
{
public:
    /// The collation that every text column is declared with.
    static constexpr const char *TextCollation = "TURKCE";
    /// The version of TURKCE's rules, kept in the file's user_version: a file
    /// whose indexes were built under other rules is reindexed when opened.
    static constexpr int TextCollationVersion = 1;
    /// Milliseconds a connection waits for another one's write lock.
    static constexpr int BusyTimeoutMs = 15000;
    /// The file header's application id of this program's files ("VEXA").
    static constexpr quint32 ApplicationId = 0x56455841;

    SqliteDialect();
    ~SqliteDialect() override;

    Backend backend() const override { return Backend::Sqlite; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    void checkBeforeOpen(const ConnectionSettings &settings) const override;
    void configure(QSqlDatabase &db, const ConnectionSettings &settings) const override;
    void prepareConnection(Database &db) const override;
    QString beginTransactionSql(TransactionAccess access) const override;
    void transactionBegun(Database &db, TransactionAccess access, std::chrono::milliseconds limit) const override;
    void transactionEnded(Database &db) const override;
    ServerTransaction serverTransaction(const QSqlDatabase &handle) const override;
    bool failedStatementAbortsTransaction() const override { return false; }
    bool forwardOnlyResults() const override { return true; }
    ExecOutcome execPrepared(QSqlQuery &statement, bool reused) const override;
    DbError::Kind classify(const QSqlDatabase &handle, const QSqlError &error) const override;
    QString columnType(QChar tip, int size) const override;
    /// The driver types a column by its declaration only for numbers and
    /// blobs; a column declared TIMESTAMP is typed a date-time here.
    QSqlRecord resultRecord(const QSqlQuery &query) const override;
    QSqlError readRows(QSqlQuery &query, const QSqlRecord &record, const ResultRowReader &reader) const override;
    ServerVersion serverVersion(Database &db) const override;
    QVersionNumber minimumServerVersion() const override;
    bool tableExists(Database &db, const QString &table) const override;
    QStringList columns(Database &db, const QString &table) const override;
    /// A whole number stored as a real reads without ".0".
    QString copiedIntoTextSql(const QString &column) const override;
    std::unique_ptr<FirmLock> tryFirmLock(Database &db, const QString &name) const override;
    void lockUntilTransactionEnds(Database &db, const QString &name) const override;

    struct Watch;

protected:
    QString serverSql(const QString &sql) const override;

private:
    std::unique_ptr<Watch> m_watch;
};

} // namespace vexa::platform
