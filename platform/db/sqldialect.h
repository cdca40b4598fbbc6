#pragma once

#include "platform/db/backend.h"
#include "platform/db/dberror.h"
#include "platform/db/resultvalues.h"
#include "platform/db/transactionaccess.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVersionNumber>
#include <chrono>
#include <functional>
#include <memory>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;
class QSqlRecord;

namespace vexa::platform {

class Database;
struct ConnectionSettings;

/// A lock of one firm that at most one program holds at a time, until the
/// object goes or the program that holds it ends: a killed program never
/// leaves it behind. Taken through SqlDialect::tryFirmLock.
class FirmLock
{
public:
    virtual ~FirmLock();
};

/// A statement that the dialect prepares and runs on the server's own
/// interface, past the driver: one that changes rows and returns none. Its
/// values are bound in the order of names(), the placeholders' first places.
class ServerStatement
{
public:
    virtual ~ServerStatement();
    virtual const QStringList &names() const = 0;
    /// False when the server refused it; error() tells why.
    virtual bool prepare() = 0;
    virtual bool exec(const QVariantList &values) = 0;
    virtual int rowsAffected() const = 0;
    virtual QSqlError error() const = 0;
};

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

    /// Refuses, with DbError and before anything is opened, a target that
    /// must not be opened with these settings; makes what a new target needs
    /// beforehand (SQLite: the new file, readable by its owner only).
    virtual void checkBeforeOpen(const ConnectionSettings &) const {}
    /// Sets host, database, options on a connection not yet opened.
    virtual void configure(QSqlDatabase &db, const ConnectionSettings &settings) const = 0;
    /// Runs once on each freshly opened connection (pragmas, registered functions).
    virtual void prepareConnection(Database &db) const = 0;

    virtual QString beginTransactionSql(TransactionAccess access) const = 0;
    /// Runs after the outermost transaction began: what its access needs
    /// beyond BEGIN, and a time limit for each of its statements (none when
    /// `limit` is zero).
    virtual void transactionBegun(Database &db, TransactionAccess access, std::chrono::milliseconds limit) const = 0;
    /// Runs after the outermost transaction ended, however it ended.
    virtual void transactionEnded(Database &) const {}

    /// What the server holds on the connection.
    enum class ServerTransaction { None, Open, Failed };
    virtual ServerTransaction serverTransaction(const QSqlDatabase &handle) const = 0;
    /// True when a failed statement leaves the transaction unusable until it
    /// is rolled back (to a savepoint).
    virtual bool failedStatementAbortsTransaction() const = 0;

    /// Whether results are read forward only. Either way a result stays
    /// readable while other statements run on the connection.
    virtual bool forwardOnlyResults() const = 0;
    enum class ExecOutcome { Done, Failed, Stale };
    /// Runs a prepared statement. Stale: the statement outlived a change of
    /// its tables and must be prepared again; `reused` tells one prepared
    /// for an earlier run.
    virtual ExecOutcome execPrepared(QSqlQuery &statement, bool reused) const = 0;
    /// The server's own statement for `sql` (the server's form, with `:NAME`
    /// placeholders) where running it past the driver is faster, else none.
    virtual std::unique_ptr<ServerStatement> serverStatement(Database &, const QString &) const { return nullptr; }
    /// Runs a statement of serverStatement() as execPrepared runs the
    /// driver's.
    virtual ExecOutcome execServerStatement(ServerStatement &statement, const QVariantList &values, bool reused) const;
    /// What a failed statement's error means (Statement, Connection or
    /// TimeLimit).
    virtual DbError::Kind classify(const QSqlDatabase &handle, const QSqlError &error) const = 0;

    /// The portable statement as this server's parser takes it: the text
    /// literals it compares without their trailing blanks, as bound texts
    /// travel (withComparedLiteralsTrimmed), then the server's own rewrite.
    QString nativeSql(const QString &sql) const;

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

    /// What the server says it is: its product name and version (a null
    /// version when its answer could not be read).
    struct ServerVersion
    {
        QString product;
        QVersionNumber version;
    };
    virtual ServerVersion serverVersion(Database &db) const = 0;
    /// The oldest version of the server that runs every statement of the
    /// program.
    virtual QVersionNumber minimumServerVersion() const = 0;

    virtual bool tableExists(Database &db, const QString &table) const = 0;
    /// The table's real columns in their order, names in upper case.
    virtual QStringList columns(Database &db, const QString &table) const = 0;

    /// The value as the driver should receive it. Date-times travel as
    /// wall-clock ISO text ("yyyy-MM-dd HH:mm:ss.zzz") on both servers, so no
    /// driver applies a time-zone shift to a business date. Texts lose their
    /// trailing blanks: stored text never ends in one, so that 'ABC' and
    /// 'ABC ' are one value and one key, as on SQL Server; a text bound as
    /// KeptBlanks (a padded caption, a copied row) keeps them.
    virtual QVariant toDriver(const QVariant &value) const;
    /// Column `i` of the statement's current row as the layer hands it on;
    /// `record` is the statement's record. Date-times are civil (see
    /// civiltime.h).
    virtual QVariant fromDriver(const QSqlQuery &query, const QSqlRecord &record, int i) const;
    /// The columns of an executed statement, typed as the layer reads them.
    virtual QSqlRecord resultRecord(const QSqlQuery &query) const;
    /// Reads every remaining row of a statement just executed, calling
    /// `reader` for each; answers the error that ended the read early (an
    /// invalid one when the rows ran out). The statement is finished after.
    virtual QSqlError readRows(QSqlQuery &query, const QSqlRecord &record, const ResultRowReader &reader) const;

    /// Takes the lock `name` (an identifier) of the firm that `db` is
    /// connected to; none when another connection or program holds it.
    /// PostgreSQL: an advisory lock of the connection's session, which must
    /// stay open while the lock is held (the session holding it may take it
    /// again). SQLite: a lock file beside the firm's file, whose holder's
    /// death frees it. Throws DbError when the lock cannot be asked for.
    virtual std::unique_ptr<FirmLock> tryFirmLock(Database &db, const QString &name) const = 0;

    /// Holds the lock `name` (any text) until the open read-write
    /// transaction of `db` ends; another connection asking for the same name
    /// waits until then. It leaves nothing behind in the firm's tables.
    /// PostgreSQL: an advisory lock of the transaction. SQLite: nothing more
    /// is needed, a writing transaction holds the file's one write lock.
    virtual void lockUntilTransactionEnds(Database &db, const QString &name) const = 0;

    /// Brings the planner's statistics of the firm's own tables up to date.
    virtual void updateStatistics(Database &db) const;

    /// Drops a table together with the views that read it; the upgrade
    /// creates every view again once the tables stand.
    virtual QString dropTableSql(const QString &table) const { return QLatin1String("DROP TABLE ") + table; }

    /// The select expression that copies `column` into a text column of
    /// another table (INSERT ... SELECT): a number becomes the text it
    /// reads as ("1234", not "1234.0"), other values as they are.
    virtual QString copiedIntoTextSql(const QString &column) const { return column; }

protected:
    /// This server's rewrite of a portable statement.
    virtual QString serverSql(const QString &sql) const { return sql; }

    /// Steps the driver through the remaining rows, calling `onRow` on each,
    /// and finishes the statement; answers the error that ended it early.
    static QSqlError forEachRow(QSqlQuery &query, const std::function<void()> &onRow);
};

} // namespace vexa::platform
