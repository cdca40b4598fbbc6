#pragma once

#include "platform/db/sqldialect.h"

namespace vexa::platform {

/// SQLite: a firm in one file. WAL mode with a busy time-out, write
/// transactions begun IMMEDIATE, Turkish text rules through a registered
/// collation and registered functions.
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

    Backend backend() const override { return Backend::Sqlite; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    void configure(QSqlDatabase &db, const ConnectionSettings &settings) const override;
    void prepareConnection(Database &db) const override;
    QString beginTransactionSql() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString nativeSql(const QString &sql) const override;
    QString columnType(QChar tip, int size) const override;
    bool tableExists(Database &db, const QString &table) const override;
    QStringList columns(Database &db, const QString &table) const override;
    bool isConnectionLost(const QSqlError &error) const override;
};

} // namespace vexa::platform
