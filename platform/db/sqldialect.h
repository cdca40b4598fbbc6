#pragma once

#include "platform/db/backend.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSqlDatabase;
class QSqlError;

namespace vexa::platform {

class Database;
struct ConnectionSettings;

/// Everything that differs between the two database servers is said here and
/// nowhere else: driver set-up, column types, catalogue look-ups, how values
/// travel, and the server-side functions of the portable SQL.
class SqlDialect
{
public:
    virtual ~SqlDialect();

    static std::unique_ptr<SqlDialect> create(Backend backend);

    virtual Backend backend() const = 0;
    virtual QString driverName() const = 0;

    /// Sets host, database, options on a connection not yet opened.
    virtual void configure(QSqlDatabase &db, const ConnectionSettings &settings) const = 0;
    /// Runs once on each freshly opened connection (pragmas, registered functions).
    virtual void prepareConnection(Database &db) const = 0;

    virtual QString beginTransactionSql() const { return QStringLiteral("BEGIN"); }

    /// The portable statement as this server's parser takes it.
    virtual QString nativeSql(const QString &sql) const { return sql; }

    /// The declared type of a dictionary column: `tip` is the dictionary's
    /// type letter (V C F I D T R B), `size` the length of V and C.
    /// Returns an empty text for an unknown letter.
    virtual QString columnType(QChar tip, int size) const = 0;

    /// True when CREATE INDEX takes an INCLUDE (...) list of non-key columns.
    virtual bool supportsIncludedIndexColumns() const { return false; }

    /// A table or column name as it must stand in SQL on both servers: a
    /// reserved word of either (YSAHA's column NOTNULL) in double quotes, any
    /// other name as it is. Names are upper case, which quoting keeps.
    static QString identifier(const QString &name);
    /// True for a plain name: a letter or _, then letters, digits and _, at
    /// most 63 characters (PostgreSQL's limit).
    static bool isIdentifier(const QString &name);
    /// `name` checked as a plain name (else DbError, so that no name taken
    /// from data brings SQL of its own into a statement) and made ready to
    /// stand in SQL with `identifier`.
    static QString checkedIdentifier(const QString &name);

    virtual bool tableExists(Database &db, const QString &table) const = 0;
    /// The table's real columns in their order, names in upper case.
    virtual QStringList columns(Database &db, const QString &table) const = 0;

    /// The value as the driver should receive it. Date-times travel as
    /// wall-clock ISO text ("yyyy-MM-dd HH:mm:ss.zzz") on both servers, so no
    /// driver applies a time-zone shift to a business date.
    virtual QVariant toDriver(const QVariant &value) const;

    /// Drops a table together with the views that read it; the upgrade
    /// creates every view again once the tables stand.
    virtual QString dropTableSql(const QString &table) const { return QLatin1String("DROP TABLE ") + table; }

    /// True when the error means the connection itself is gone.
    virtual bool isConnectionLost(const QSqlError &error) const = 0;
};

} // namespace vexa::platform
