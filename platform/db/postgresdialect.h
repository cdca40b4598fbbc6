#pragma once

#include "platform/db/sqldialect.h"

namespace vexa::platform {

/// PostgreSQL: a firm database created with the ICU locale tr-TR and the
/// citext extension, so text columns compare and sort as Turkish_CI_AS does.
class PostgresDialect final : public SqlDialect
{
public:
    Backend backend() const override { return Backend::Postgres; }
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    void configure(QSqlDatabase &db, const ConnectionSettings &settings) const override;
    void prepareConnection(Database &db) const override;
    QString beginTransactionSql(TransactionAccess access) const override;
    void transactionBegun(Database &db, TransactionAccess access, std::chrono::milliseconds limit) const override;
    ServerTransaction serverTransaction(const QSqlDatabase &handle) const override;
    bool failedStatementAbortsTransaction() const override { return true; }
    bool forwardOnlyResults() const override;
    ExecOutcome execPrepared(QSqlQuery &statement, bool reused) const override;
    std::unique_ptr<ServerStatement> serverStatement(Database &db, const QString &sql) const override;
    ExecOutcome execServerStatement(ServerStatement &statement, const QVariantList &values, bool reused) const override;
    DbError::Kind classify(const QSqlDatabase &handle, const QSqlError &error) const override;
    QString columnType(QChar tip, int size) const override;
    /// Date-times are read from the result's own text: the driver would
    /// make them local times, which costs a zone look-up a value and loses
    /// the hours that the local zone skips.
    QVariant fromDriver(const QSqlQuery &query, const QSqlRecord &record, int i) const override;
    QSqlError readRows(QSqlQuery &query, const QSqlRecord &record, const ResultRowReader &reader) const override;
    bool supportsIncludedIndexColumns() const override { return true; }
    ServerVersion serverVersion(Database &db) const override;
    QVersionNumber minimumServerVersion() const override;
    bool tableExists(Database &db, const QString &table) const override;
    QStringList columns(Database &db, const QString &table) const override;
    std::unique_ptr<FirmLock> tryFirmLock(Database &db, const QString &name) const override;
    void lockUntilTransactionEnds(Database &db, const QString &name) const override;
    void updateStatistics(Database &db) const override;
    QString dropTableSql(const QString &table) const override
    {
        return QLatin1String("DROP TABLE ") + table + QLatin1String(" CASCADE");
    }

    /// The statement that creates a firm database with the Turkish rules.
    static QString createDatabaseSql(const QString &name);
    /// Rebuilds the indexes when the server's Turkish rules changed since
    /// they were built, and records the new version.
    static void refreshCollation(Database &db);
    /// `password` for `role` as an ALTER ROLE … PASSWORD literal: the hash
    /// the server keeps, made by the client library, so that the password
    /// itself never reaches the server (nor its statement log).
    static QString passwordLiteral(Database &db, const QString &role, const QString &password);
    /// Creates the extension and the portable functions in the connected
    /// database; run by the schema upgrade and by firm creation.
    static void installServerObjects(Database &db);

protected:
    QString serverSql(const QString &sql) const override;
};

} // namespace vexa::platform
