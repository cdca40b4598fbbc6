#pragma once

// The statements of the bare variants, run on the servers' own C interfaces
// (SQLite: sqlite3_prepare_v2 / sqlite3_bind_* / sqlite3_step; PostgreSQL:
// libpq's PQprepare / PQexecPrepared, or PQexecParams for a statement left
// unprepared, the whole result in client memory) over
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
#include <QStringView>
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
    /// What a value is: SQLite tells by the value's own type, a date-time
    /// by the column's declared TIMESTAMP; PostgreSQL by the column's type.
    enum class Kind { Null, Number, Text, DateTime };

    virtual ~RawRow() = default;

    virtual int columnCount() const = 0;
    virtual Kind kind(int column) const = 0;
    bool isNull(int column) const { return kind(column) == Kind::Null; }
    /// The value's text as UTF-8 (a number as the server writes it).
    virtual std::string_view utf8(int column) const = 0;
    /// A number column's value (0 for NULL).
    virtual double number(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    /// The column named `name` (any case), or -1.
    virtual int indexOf(const QString &name) const = 0;
    /// The column's name in upper case.
    virtual QString name(int column) const = 0;

    /// The value's text as a program keeps it, decoded as the lists decode
    /// their texts.
    QString text(int column) const;
    /// A date-time's civil milliseconds (civiltime.h); 0 for NULL.
    qint64 dateTime(int column) const;
    /// The value as a program keeps it: NULL an invalid QVariant, a number
    /// a double, a date-time its civil QDateTime, else a QString.
    QVariant value(int column) const;
    /// Every column read as a list reads its rows: a number taken as a
    /// double, a date-time parsed, a text decoded into UTF-16 (into a buffer
    /// of the walk's, as a list's texts go into its store), nothing kept.
    void readEach() const;
    /// Every column's value(), in order: a row kept in a plain list.
    QVariantList values() const;
};

using RawRowReader = std::function<void(const RawRow &)>;

/// Rows kept in plain C++ as a list keeps the rows it read: every text
/// decoded into one UTF-16 buffer, numbers and date-times as doubles (a
/// date-time its civil milliseconds); a value found by row and column.
class RawRows
{
public:
    void add(const RawRow &row);
    /// No rows, the memory kept for the next read, as a list keeps its store.
    void clear()
    {
        m_texts.clear();
        m_cells.clear();
    }
    int size() const { return m_columns > 0 ? int(m_cells.size() / std::size_t(m_columns)) : 0; }
    QStringView text(int row, int column) const;
    double number(int row, int column) const { return cell(row, column).number; }
    RawRow::Kind kind(int row, int column) const { return cell(row, column).kind; }

private:
    struct Cell
    {
        std::size_t begin = 0, length = 0;
        double number = 0;
        RawRow::Kind kind = RawRow::Kind::Null;
    };
    const Cell &cell(int row, int column) const { return m_cells[std::size_t(row * m_columns + column)]; }

    int m_columns = 0;
    std::vector<char16_t> m_texts;
    std::vector<Cell> m_cells;
};

class RawConnection;

/// One statement, prepared once on the connection and run again and again.
/// `sql` is portable SQL with `:NAME` placeholders (a name may stand more
/// than once) or `?`; the dialect's rewrite applies as the layer applies it.
class RawStatement
{
public:
    enum Option {
        /// The dialect's rewrite left out: the text goes to the server as written.
        AsWritten = 1,
        /// PostgreSQL: not prepared on the server, the text sent with its
        /// values at every run (PQexecParams), for a statement run once.
        /// SQLite prepares every statement; one made for a single run is
        /// prepared, stepped and finalized.
        Unprepared = 2,
    };
    using Options = int;

    RawStatement(RawConnection &connection, const QString &sql, Options options = 0);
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
    /// Whether `table` is a table or view, by the dialect's catalogue statement.
    bool tableExists(const QString &table);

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
