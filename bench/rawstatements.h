#pragma once

// The statements of the bare variants, run on the servers' own C interfaces
// (SQLite: sqlite3_prepare_v2 / sqlite3_bind_* / sqlite3_step; PostgreSQL:
// libpq's PQprepare / PQexecPrepared, the whole result in client memory) over
// the connection of a Database, with neither QtSql nor the database layer
// between: the floor a business benchmark's path is set against. Every bare
// variant runs its statements through RawConnection, so what a bare does
// can be read off its calls.
//
//     bench::RawConnection raw(db);
//     raw.run(u"SELECT KODU, TUTAR FROM CARIHAR WHERE KODU = :KODU"_s, {{u"KODU"_s, code}},
//             [&](const bench::RawRow &row) { total += row.number(1); });

#include "platform/db/sqlparam.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace vexa::platform {
class Database;
}

namespace vexa::bench {

/// The row a raw result stands on, its values read where the server's C
/// interface keeps them (valid until the walk moves on).
class RawRow
{
public:
    virtual ~RawRow() = default;

    virtual int columnCount() const = 0;
    virtual bool isNull(int column) const = 0;
    /// The value's text as UTF-8 (a number as the server writes it).
    virtual std::string_view utf8(int column) const = 0;
    /// A number column's value (0 for NULL).
    virtual double number(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    /// Whether the column holds date-times (SQLite: declared TIMESTAMP;
    /// PostgreSQL: a timestamp).
    virtual bool isDateTime(int column) const = 0;
    /// Whether the column holds numbers.
    virtual bool isNumber(int column) const = 0;
    /// The column named `name` (any case), or -1.
    virtual int indexOf(const QString &name) const = 0;

    /// The value's text as a program keeps it.
    QString text(int column) const;
    /// A date-time's civil milliseconds (civiltime.h); 0 for NULL.
    qint64 dateTime(int column) const;
    /// The value as a program keeps it: NULL an invalid QVariant, a number
    /// a double, a date-time its civil QDateTime, else a QString.
    QVariant value(int column) const;
    /// Every column turned into what a program keeps (a QString, a double,
    /// a date-time's milliseconds), and nothing kept: the read of a row whose
    /// values the path reads.
    void readEach() const;
    /// Every column's value(), in order: a row kept in a plain list.
    QVariantList values() const;
};

using RawRowReader = std::function<void(const RawRow &)>;

class RawConnection;

/// One statement, prepared once on the connection and run again and again.
/// `sql` is portable SQL with `:NAME` placeholders (a name may stand more
/// than once) or `?`; the dialect's rewrite applies as the layer applies it.
class RawStatement
{
public:
    RawStatement(RawConnection &connection, const QString &sql);
    ~RawStatement();
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    /// Runs with `params` bound by name, dates and texts converted as the
    /// layer converts what it binds, and hands each row to `onRow`. Gives
    /// the rows read, or for a write the rows it changed. Stops the program
    /// when the server refuses the statement.
    int run(const platform::SqlParams &params = {}, const RawRowReader &onRow = {});
    /// The same with the values in the order of the placeholders (of the
    /// names' first places).
    int runPositional(const QVariantList &values, const RawRowReader &onRow = {});

    const QStringList &names() const { return m_names; }

    class Native;

private:
    RawConnection &m_connection;
    QString m_sql;
    QStringList m_names;
    std::unique_ptr<Native> m_native;
};

/// The C interface under a Database's connection: statements prepared once
/// and kept by their text, as the layer keeps its own, and transactions.
/// Nothing of the layer runs between; the Database must stand outside a
/// transaction of its own while the connection is used.
class RawConnection
{
public:
    explicit RawConnection(const platform::Database &db);
    ~RawConnection();
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    /// `sql` prepared on first use and kept.
    RawStatement &statement(const QString &sql);
    /// statement(sql).run(params, onRow).
    int run(const QString &sql, const platform::SqlParams &params = {}, const RawRowReader &onRow = {});
    int runPositional(const QString &sql, const QVariantList &values, const RawRowReader &onRow = {});
    /// The first column of the first row as a number (0 without a row).
    double number(const QString &sql, const platform::SqlParams &params = {});
    /// The first column of the first row as a program keeps it.
    QVariant scalar(const QString &sql, const platform::SqlParams &params = {});
    /// Every row read whole (RawRow::readEach), as a list reads a result;
    /// gives the rows.
    int readAll(const QString &sql, const platform::SqlParams &params = {});
    /// The values of `column` in the result's order, as numbers.
    QList<double> column(const QString &sql, const platform::SqlParams &params, const QString &column);
    /// A list's read: every column of every row read whole, in a reading
    /// transaction unless `transaction` is false (as the lists' read-only
    /// scope reads them); gives the values of `column` in the result's order.
    QList<double> readList(const QString &sql, const platform::SqlParams &params, const QString &column,
                           bool transaction = true);

    /// The columns of `table` in their order, read from the server's
    /// catalogue by the statement the dialect reads them with.
    QStringList columnsOf(const QString &table);

    /// A writing transaction as the layer begins one (SQLite: BEGIN
    /// IMMEDIATE), its commit and rollback.
    void begin();
    /// A reading transaction, as the lists read in one (PostgreSQL: BEGIN
    /// READ ONLY); it ends with rollback.
    void beginReading();
    void commit();
    void rollback();
    /// The lock `name` held until the transaction ends, as
    /// Database::lockUntilTransactionEnds takes it (SQLite: nothing).
    void lockUntilTransactionEnds(const QString &name);

    const platform::Database &database() const { return m_db; }
    bool isPostgres() const;
    /// The driver's handle: sqlite3* or PGconn*.
    void *handle() const { return m_handle; }
    /// A name for the next statement prepared on the server.
    QByteArray nextStatementName();

private:
    void control(const char *sql);

    const platform::Database &m_db;
    void *m_handle = nullptr;
    int m_prepared = 0;
    std::map<QString, std::unique_ptr<RawStatement>> m_statements;
};

/// begin() (or beginReading()) and, unless committed, rollback() at the
/// scope's end.
class RawTransaction
{
public:
    enum class Access { Write, Read };
    explicit RawTransaction(RawConnection &connection, Access access = Access::Write)
        : m_connection(connection)
    {
        if (access == Access::Read)
            m_connection.beginReading();
        else
            m_connection.begin();
    }
    ~RawTransaction()
    {
        if (!m_done)
            m_connection.rollback();
    }
    RawTransaction(const RawTransaction &) = delete;
    RawTransaction &operator=(const RawTransaction &) = delete;
    void commit()
    {
        m_connection.commit();
        m_done = true;
    }

private:
    RawConnection &m_connection;
    bool m_done = false;
};

} // namespace vexa::bench
