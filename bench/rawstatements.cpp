/*
 * Runs SQL directly on libpq and sqlite3 over the native handle of an open Qt connection, passing
 * each result row to a callback. A connection keeps one prepared statement per SQL text. The
 * statement numbers its placeholders once, then at each run puts named values in that order,
 * converts them through the dialect and hands them to the SQLite or PostgreSQL side. A row is a
 * view of the library's memory, good during the callback; `RawRows` copies what must outlive it.
 * Errors the libraries report end the process, so callers get no error code.
 */
#include "bench/rawstatements.h"

#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/sqldialect.h"
#include "platform/db/sqllexer.h"
#include "platform/db/utf8.h"

#include <QDateTime>
#include <algorithm>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <benchmark/benchmark.h>
#include <charconv>
#include <libpq-fe.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace vexa::bench {

namespace {

// The handle is borrowed: the Qt driver still owns the connection and must keep it open as long as
// the pointer is used. The type name is checked first, because the pointer is then read without a
// type.
void *driverHandle(const platform::Database &db)
{
    const QVariant v = db.handle().driver()->handle();
    const char *type = v.typeName();
    if (!v.isValid() || !type)
        qFatal("the driver gives no handle");
    // The drivers name PGconn by its struct.
    if (qstrcmp(type, "sqlite3*") != 0 && qstrcmp(type, "PGconn*") != 0 && qstrcmp(type, "pg_conn*") != 0)
        qFatal("the driver's handle is a %s", type);
    // `constData` points at the pointer stored inside the variant, hence the extra level of
    // indirection.
    return *static_cast<void *const *>(v.constData());
}

/// A value the driver would bind as NULL: an invalid variant or a null
/// text, bytes, date or date-time (what the dialect makes of an invalid one).
bool isNullValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // In Qt 6 `QVariant::isNull` doesn't look into a held string or byte array, so these are asked
    // themselves. A null QString thus becomes NULL, while an empty one that isn't null stays an
    // empty text.
    switch (value.metaType().id()) {
    case QMetaType::QString: return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(value.constData())->isNull();
    default: return false;
    }
}

// Bool counts as integral: SQLite gets it as 0 or 1, while the PostgreSQL side must ask for Bool
// before calling this.
bool isIntegral(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

bool isReal(const QVariant &value)
{
    return value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float;
}

template <typename Number>
Number parsed(std::string_view text)
{
    // `from_chars` ignores the locale and leaves the value at 0 when no number starts the text, so
    // an empty text gives 0. It stops at the first character that doesn't fit: "12.50" read as an
    // integer gives 12.
    Number value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Never returns, so callers don't free their result or error text before calling it.
[[noreturn]] void refused(const QString &sql, const char *error)
{
    qFatal("%s\n%s", error, qPrintable(sql));
}

// The server's type ids of the values read as numbers and date-times (pg_type.oid).
bool isPgNumber(Oid type)
{
    // A type in neither this list nor the date-time one is read as text; a boolean column, for
    // one, arrives as "t" or "f".
    switch (type) {
    case 20:   // int8
    case 21:   // int2
    case 23:   // int4
    case 26:   // oid
    case 700:  // float4
    case 701:  // float8
    case 1700: // numeric
        return true;
    default: return false;
    }
}

bool isPgDateTime(Oid type)
{
    return type == 1114 || type == 1184 || type == 1082; // timestamp, timestamptz, date
}

// A view of the statement's current row: after each `sqlite3_step` the same object shows the next
// row. The declared column types don't change between rows, so they are read once, in the
// constructor.
class SqliteRow final : public RawRow
{
public:
    explicit SqliteRow(sqlite3_stmt *statement) : m_statement(statement)
    {
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            // SQLite gives no declared type for an expression, so the result of MAX over a
            // TIMESTAMP column is read as text and not as a date-time.
            const char *declared = sqlite3_column_decltype(statement, c);
            m_dateTimes.push_back(declared && qstricmp(declared, "TIMESTAMP") == 0);
        }
    }
    int columnCount() const override { return int(m_dateTimes.size()); }
    Kind kind(int column) const override
    {
        // SQLite types each value, not the column, so the kind can change from row to row, and a
        // number in a TIMESTAMP column stays a number. Ask for the kind before the text: once
        // SQLite has converted a value, its reported type is undefined.
        switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_NULL: return Kind::Null;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: return Kind::Number;
        default: return m_dateTimes[std::size_t(column)] ? Kind::DateTime : Kind::Text;
        }
    }
    std::string_view utf8(int column) const override
    {
        // _text before _bytes, as SQLite asks.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        // The view holds until the statement is stepped or reset. NULL has no text pointer and
        // becomes an empty view.
        return {text ? text : "", std::size_t(sqlite3_column_bytes(m_statement, column))};
    }
    // SQLite gives 0 for NULL here, as `PgRow` does by parsing an empty text.
    double number(int column) const override { return sqlite3_column_double(m_statement, column); }
    qint64 integer(int column) const override { return sqlite3_column_int64(m_statement, column); }
    int indexOf(const QString &name) const override
    {
        const QByteArray wanted = name.toUtf8();
        // Names are compared without regard to ASCII case, and the first of several equal names
        // wins.
        for (int c = 0; c < columnCount(); ++c)
            if (qstricmp(sqlite3_column_name(m_statement, c), wanted.constData()) == 0)
                return c;
        return -1;
    }
    QString name(int column) const override { return QString::fromUtf8(sqlite3_column_name(m_statement, column)).toUpper(); }

private:
    sqlite3_stmt *m_statement;
    std::vector<bool> m_dateTimes;
};

// A view of one row of a result that is wholly in memory; `moveTo` chooses the row. Unlike in
// SQLite, the kind follows from the column's type, so it is worked out once per column and just
// NULL is asked per cell.
class PgRow final : public RawRow
{
public:
    explicit PgRow(const PGresult *result) : m_result(result)
    {
        for (int c = 0, n = PQnfields(result); c < n; ++c) {
            const Oid type = PQftype(result, c);
            m_kinds.push_back(isPgNumber(type) ? Kind::Number : isPgDateTime(type) ? Kind::DateTime : Kind::Text);
        }
    }
    void moveTo(int row) { m_row = row; }
    int columnCount() const override { return int(m_kinds.size()); }
    Kind kind(int column) const override
    {
        return PQgetisnull(m_result, m_row, column) ? Kind::Null : m_kinds[std::size_t(column)];
    }
    std::string_view utf8(int column) const override
    {
        // Results are requested in text form, so these are the characters `number` and `integer`
        // parse. The view ends with `PQclear`.
        return {PQgetvalue(m_result, m_row, column), std::size_t(PQgetlength(m_result, m_row, column))};
    }
    double number(int column) const override { return parsed<double>(utf8(column)); }
    qint64 integer(int column) const override { return parsed<qint64>(utf8(column)); }
    int indexOf(const QString &name) const override
    {
        // The server folds unquoted names to lower case, as PQfnumber does.
        return PQfnumber(m_result, name.toUtf8().constData());
    }
    // Upper case gives the same names on both databases, since PostgreSQL reports unquoted ones in
    // lower case.
    QString name(int column) const override { return QString::fromUtf8(PQfname(m_result, column)).toUpper(); }

private:
    const PGresult *m_result;
    std::vector<Kind> m_kinds;
    int m_row = 0;
};

/// `sql` with its placeholders as the server numbers them (SQLite ?N,
/// PostgreSQL $N), a name's places sharing one number; `names` gets the
/// names in the order of their numbers (empty for `?` placeholders).
QByteArray numberedPlaceholders(const QString &sql, bool postgres, QStringList &names, int &count)
{
    // Example for PostgreSQL: "A = :X AND B = :Y OR C = :x" becomes "A = $1 AND B = $2 OR C = $1",
    // with the names X, Y and a count of 2.
    QString out;
    qsizetype copied = 0;
    int positional = 0;
    const QString mark = postgres ? u"$"_s : u"?"_s;
    for (const platform::SqlToken &token : platform::tokenizeSql(sql)) {
        const QStringView text = token.text(sql);
        int number = 0;
        if (token.kind == platform::SqlToken::Kind::Parameter) {
            // Drops the leading mark and folds the case, so :x and :X share a number.
            const QString name = text.sliced(1).toString().toUpper();
            qsizetype at = names.indexOf(name);
            if (at < 0) {
                names << name;
                at = names.size() - 1;
            }
            number = int(at) + 1;
        } else if (token.kind == platform::SqlToken::Kind::Operator && text == u"?") {
            // Each `?` is a place of its own, so two of them always take two values.
            number = ++positional;
        } else {
            continue;
        }
        // Copies the text between the previous placeholder and this one unchanged, then `copied`
        // moves past the token.
        out += QStringView(sql).sliced(copied, token.begin - copied) + mark + QString::number(number);
        copied = token.begin + token.length;
    }
    // Both kinds count from 1, so in a mixed statement a name and a `?` would share a number and
    // so a value.
    if (positional > 0 && !names.isEmpty())
        qFatal("a statement mixes named and positional placeholders: %s", qPrintable(sql));
    out += QStringView(sql).sliced(copied);
    count = positional > 0 ? positional : int(names.size());
    return out.toUtf8();
}

} // namespace

QString RawRow::text(int column) const
{
    const std::string_view s = utf8(column);
    const auto *bytes = reinterpret_cast<const unsigned char *>(s.data());
    // UTF-16 never needs more units than UTF-8 has bytes, so the byte count is enough room; the
    // surplus is cut off below.
    QString text(qsizetype(s.size()), Qt::Uninitialized);
    char16_t *end = platform::utf8::toUtf16(bytes, bytes + s.size(), reinterpret_cast<char16_t *>(text.data()));
    // The fast decoder gives no end for bytes it can't decode; Qt's decoder then puts replacement
    // characters in their place.
    if (!end)
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    text.truncate(end - reinterpret_cast<char16_t *>(text.data()));
    return text;
}

qint64 RawRow::dateTime(int column) const
{
    // NULL and a text that doesn't parse as a date-time both give 0; ask `isNull` to tell NULL
    // apart.
    if (isNull(column))
        return 0;
    return platform::civilMsecs(utf8(column), platform::SecondDecimals::OneToSix).value_or(0);
}

QVariant RawRow::value(int column) const
{
    switch (kind(column)) {
    case Kind::Null: return {};
    // Whole numbers come as double too, exact up to 2^53; `integer` reads them without that limit.
    case Kind::Number: return number(column);
    case Kind::DateTime: return platform::civilFromMsecs(dateTime(column));
    case Kind::Text: break;
    }
    return text(column);
}

void RawRow::readEach() const
{
    // Decodes every cell without building a QString or QVariant, so the cost measured is that of
    // reading. The buffer grows to the longest text met on the thread and is kept, so later rows
    // need no allocation; `DoNotOptimize` stops the compiler from dropping the unused results.
    thread_local std::vector<char16_t> decoded;
    for (int c = 0, n = columnCount(); c < n; ++c) {
        switch (kind(c)) {
        case Kind::Null: break;
        case Kind::Number: benchmark::DoNotOptimize(number(c)); break;
        case Kind::DateTime:
            benchmark::DoNotOptimize(platform::civilMsecs(utf8(c), platform::SecondDecimals::OneToSix));
            break;
        case Kind::Text: {
            const std::string_view s = utf8(c);
            const auto *bytes = reinterpret_cast<const unsigned char *>(s.data());
            if (decoded.size() < s.size())
                decoded.resize(s.size());
            benchmark::DoNotOptimize(platform::utf8::toUtf16(bytes, bytes + s.size(), decoded.data()));
            break;
        }
        }
    }
}

QVariantList RawRow::values() const
{
    QVariantList row;
    row.reserve(columnCount());
    for (int c = 0, n = columnCount(); c < n; ++c)
        row << value(c);
    return row;
}

void RawRows::add(const RawRow &row)
{
    // Cells of all rows go into one flat list, so the rows added to one object must have the same
    // number of columns.
    m_columns = row.columnCount();
    for (int c = 0; c < m_columns; ++c) {
        Cell cell;
        cell.kind = row.kind(c);
        switch (cell.kind) {
        case RawRow::Kind::Null: break;
        case RawRow::Kind::Number: cell.number = row.number(c); break;
        // Milliseconds fit a double exactly up to 2^53, so comparing them for equality later is
        // sound.
        case RawRow::Kind::DateTime: cell.number = double(row.dateTime(c)); break;
        case RawRow::Kind::Text: {
            const std::string_view s = row.utf8(c);
            const auto *bytes = reinterpret_cast<const unsigned char *>(s.data());
            // Kept as an offset and not as a pointer, because growing `m_texts` can move it.
            cell.begin = m_texts.size();
            // Makes room for one unit per byte, then trims to what was written. A text of 4 bytes
            // and 3 characters, one of them two bytes long, at offset 10 grows the buffer to 14
            // and leaves it at 13, where the next text starts.
            m_texts.resize(cell.begin + s.size());
            char16_t *end = platform::utf8::toUtf16(bytes, bytes + s.size(), m_texts.data() + cell.begin);
            if (!end) {
                const QString text = QString::fromUtf8(s.data(), qsizetype(s.size()));
                // The resize can move the buffer and the replaced text can have another length, so
                // `end` is taken anew afterwards.
                m_texts.resize(cell.begin + std::size_t(text.size()));
                std::copy(text.utf16(), text.utf16() + text.size(), m_texts.begin() + std::ptrdiff_t(cell.begin));
                end = m_texts.data() + m_texts.size();
            }
            cell.length = std::size_t(end - (m_texts.data() + cell.begin));
            m_texts.resize(cell.begin + cell.length);
            break;
        }
        }
        m_cells.push_back(cell);
    }
}

QStringView RawRows::text(int row, int column) const
{
    const Cell &c = cell(row, column);
    // The view points into the shared buffer, so it holds until the next `add`.
    return QStringView(m_texts.data() + c.begin, qsizetype(c.length));
}

/// The statement as its server holds it.
class RawStatement::Native
{
public:
    virtual ~Native() = default;
    // Takes the values already converted and in placeholder order. Returns the rows read for a
    // statement with a result, otherwise the rows changed.
    virtual int run(const QVariantList &values, const RawRowReader &onRow) = 0;
};

namespace {

// Prepared once and bound anew at every run. Blob and text bytes stay in `m_texts`, whose list is
// reused from run to run.
class SqliteStatement final : public RawStatement::Native
{
public:
    SqliteStatement(sqlite3 *connection, const QString &sql, const QByteArray &native, int parameters)
        : m_connection(connection)
        , m_sql(sql)
        , m_parameters(parameters)
    {
        // With no tail pointer given, just the first statement of the text is compiled and what
        // follows it is ignored.
        if (sqlite3_prepare_v2(connection, native.constData(), int(native.size()), &m_statement, nullptr) != SQLITE_OK)
            refused(sql, sqlite3_errmsg(connection));
    }
    // SQLite wants its statements finalized before the connection closes, so this object must go
    // first.
    ~SqliteStatement() override { sqlite3_finalize(m_statement); }

    int run(const QVariantList &values, const RawRowReader &onRow) override
    {
        // SQLite wouldn't complain about a missing value: the placeholder would keep the last
        // run's value, or be NULL on the first run.
        if (values.size() != m_parameters)
            qFatal("%d values for %d placeholders: %s", int(values.size()), m_parameters, qPrintable(m_sql));
        m_texts.resize(std::size_t(values.size()));
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values.at(i);
            int rc = SQLITE_OK;
            // Placeholders count from 1, so value 0 goes to ?1. NULL is asked first, since a null
            // string would otherwise be bound as an empty text.
            if (isNullValue(v)) {
                rc = sqlite3_bind_null(m_statement, i + 1);
            } else if (isReal(v)) {
                rc = sqlite3_bind_double(m_statement, i + 1, v.toDouble());
            } else if (isIntegral(v)) {
                rc = sqlite3_bind_int64(m_statement, i + 1, v.toLongLong());
            } else if (v.metaType().id() == QMetaType::QByteArray) {
                m_texts[std::size_t(i)] = v.toByteArray();
                // `SQLITE_STATIC` means SQLite doesn't copy the bytes, so they must stay unchanged
                // until the stepping is over; a local array would be gone by then.
                rc = sqlite3_bind_blob(m_statement, i + 1, m_texts[std::size_t(i)].constData(),
                                       int(m_texts[std::size_t(i)].size()), SQLITE_STATIC);
            } else {
                m_texts[std::size_t(i)] = v.toString().toUtf8();
                rc = sqlite3_bind_text(m_statement, i + 1, m_texts[std::size_t(i)].constData(),
                                       int(m_texts[std::size_t(i)].size()), SQLITE_STATIC);
            }
            if (rc != SQLITE_OK)
                refused(m_sql, sqlite3_errmsg(m_connection));
        }
        int rows = 0;
        int rc = SQLITE_OK;
        if (onRow) {
            SqliteRow row(m_statement);
            while ((rc = sqlite3_step(m_statement)) == SQLITE_ROW) {
                // The callback must not run the same SQL on this connection: it would get this
                // very statement, still in the middle of its rows.
                onRow(row);
                ++rows;
            }
        } else {
            // Without a reader the rows are still stepped through and counted, but no cell is
            // read.
            while ((rc = sqlite3_step(m_statement)) == SQLITE_ROW)
                ++rows;
        }
        if (rc != SQLITE_DONE)
            refused(m_sql, sqlite3_errmsg(m_connection));
        // Ends the read and makes the statement ready for new values; SQLite refuses to bind to
        // one that hasn't been reset.
        sqlite3_reset(m_statement);
        // `sqlite3_changes` keeps the count of the last INSERT, UPDATE or DELETE, so it says
        // nothing about a statement that returns rows.
        return sqlite3_column_count(m_statement) > 0 ? rows : sqlite3_changes(m_connection);
    }

private:
    sqlite3 *m_connection;
    QString m_sql;
    int m_parameters;
    sqlite3_stmt *m_statement = nullptr;
    std::vector<QByteArray> m_texts;
};

// Sends all values as text and reads all results as text. The value buffers are members, so runs
// after the first reuse their lists.
class PgStatement final : public RawStatement::Native
{
public:
    /// Prepared on the server under `name`; with no name, sent whole with its
    /// values at every run (PQexecParams), prepared by nobody.
    PgStatement(PGconn *connection, const QString &sql, const QByteArray &native, int parameters, QByteArray name)
        : m_connection(connection)
        , m_sql(sql)
        , m_parameters(parameters)
        , m_name(std::move(name))
    {
        if (m_name.isEmpty()) {
            m_native = native;
            return;
        }
        // No parameter types are given, so the server infers them from the SQL; where it can't,
        // the statement needs a CAST.
        PGresult *result = PQprepare(connection, m_name.constData(), native.constData(), parameters, nullptr);
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
            refused(sql, PQresultErrorMessage(result));
        PQclear(result);
    }
    ~PgStatement() override
    {
        // The name goes in unquoted, which works because `nextStatementName` makes it in lower
        // case. The connection must still exist here, as its status is asked first.
        if (!m_name.isEmpty() && PQstatus(m_connection) == CONNECTION_OK)
            PQclear(PQexec(m_connection, QByteArray("DEALLOCATE " + m_name).constData()));
    }

    int run(const QVariantList &values, const RawRowReader &onRow) override
    {
        if (values.size() != m_parameters)
            qFatal("%d values for %d placeholders: %s", int(values.size()), m_parameters, qPrintable(m_sql));
        m_texts.resize(std::size_t(values.size()));
        // Both lists get their full size before the loop, so the reference into `m_texts` stays
        // good while the pointers are filled.
        m_pointers.resize(std::size_t(values.size()));
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values.at(i);
            QByteArray &text = m_texts[std::size_t(i)];
            if (isNullValue(v)) {
                // A null pointer is how libpq takes NULL; the text left from an earlier run is
                // then not looked at.
                m_pointers[std::size_t(i)] = nullptr;
                continue;
            }
            if (isReal(v)) {
                char buffer[32];
                // Gives the shortest text that reads back as the same double, whatever the locale:
                // 0.1 is sent as "0.1". The buffer has room for any double.
                const auto end = std::to_chars(buffer, buffer + sizeof buffer, v.toDouble()).ptr;
                text = QByteArray(buffer, end - buffer);
            } else if (v.metaType().id() == QMetaType::Bool) {
                // Must come before `isIntegral`, which accepts Bool too and would send 1 or 0.
                text = v.toBool() ? "true" : "false";
            } else if (isIntegral(v)) {
                text = QByteArray::number(v.toLongLong());
            } else if (v.metaType().id() == QMetaType::QByteArray) {
                // The hex input form of bytea: the bytes 01 and FF are sent as "\x01ff".
                text = "\\x" + v.toByteArray().toHex();
            } else {
                text = v.toString().toUtf8();
            }
            // Taken after the text is final, since assigning can move its bytes. No lengths are
            // passed: libpq reads text values up to the closing zero, which QByteArray supplies.
            m_pointers[std::size_t(i)] = text.constData();
        }
        // The final 0 asks for text results, which `PgRow` relies on. The whole result has arrived
        // before the first row goes to the reader, while SQLite steps row by row.
        PGresult *result = m_name.isEmpty()
            ? PQexecParams(m_connection, m_native.constData(), m_parameters, nullptr, m_pointers.data(), nullptr, nullptr, 0)
            : PQexecPrepared(m_connection, m_name.constData(), m_parameters, m_pointers.data(), nullptr, nullptr, 0);
        int rows = 0;
        switch (PQresultStatus(result)) {
        case PGRES_TUPLES_OK: {
            rows = PQntuples(result);
            if (onRow) {
                PgRow row(result);
                for (int r = 0; r < rows; ++r) {
                    row.moveTo(r);
                    onRow(row);
                }
            }
            break;
        }
        // A command without a row count, such as CREATE TABLE, gives an empty text, which becomes
        // 0.
        case PGRES_COMMAND_OK: rows = std::atoi(PQcmdTuples(result)); break;
        default: refused(m_sql, PQresultErrorMessage(result));
        }
        PQclear(result);
        return rows;
    }

private:
    PGconn *m_connection;
    QString m_sql;
    int m_parameters;
    QByteArray m_name;
    QByteArray m_native;
    std::vector<QByteArray> m_texts;
    std::vector<const char *> m_pointers;
};

} // namespace

RawStatement::RawStatement(RawConnection &connection, const QString &sql, Options options)
    : m_connection(connection)
    , m_sql(sql)
{
    const platform::Database &db = connection.database();
    const bool postgres = connection.isPostgres();
    int parameters = 0;
    // The dialect's translation comes first, so the numbers are given to the text the server gets.
    // `AsWritten` skips the translation but not the numbering. The caller's own text is passed
    // along for error messages.
    const QByteArray native = numberedPlaceholders(options & AsWritten ? sql : db.dialect().nativeSql(sql), postgres,
                                                   m_names, parameters);
    if (postgres)
        m_native = std::make_unique<PgStatement>(static_cast<PGconn *>(connection.handle()), sql, native, parameters,
                                                 options & Unprepared ? QByteArray() : connection.nextStatementName());
    else
        m_native = std::make_unique<SqliteStatement>(static_cast<sqlite3 *>(connection.handle()), sql, native, parameters);
}

// Defined here because destroying the `unique_ptr` needs the complete `Native`.
RawStatement::~RawStatement() = default;

int RawStatement::run(const platform::SqlParams &params, const RawRowReader &onRow)
{
    // One value per distinct name, in number order: names X, Y with the parameters Y = 2, X = 1
    // give 1, 2. Parameters the statement doesn't name are ignored, and of two with the same name
    // the first counts. A statement with `?` has no names and must go through `runPositional`.
    QVariantList values(m_names.size());
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        const auto found = std::find_if(params.cbegin(), params.cend(), [&](const platform::SqlParam &p) {
            return p.name.compare(m_names.at(i), Qt::CaseInsensitive) == 0;
        });
        if (found == params.cend())
            qFatal("no value for :%s in %s", qPrintable(m_names.at(i)), qPrintable(m_sql));
        values[i] = found->value;
    }
    return runPositional(values, onRow);
}

int RawStatement::runPositional(const QVariantList &values, const RawRowReader &onRow)
{
    // Named runs end here too, so each value is converted for the driver exactly once.
    const platform::SqlDialect &dialect = m_connection.database().dialect();
    QVariantList converted;
    converted.reserve(values.size());
    for (const QVariant &value : values)
        converted << dialect.toDriver(value);
    return m_native->run(converted, onRow);
}

// The handle is fetched once and kept, so the Qt connection must not be closed or reopened during
// this object's life.
RawConnection::RawConnection(const platform::Database &db)
    : m_db(db)
    , m_handle(driverHandle(db))
{
}

RawConnection::~RawConnection() = default;

bool RawConnection::isPostgres() const
{
    return m_db.backend() == platform::Backend::Postgres;
}

QByteArray RawConnection::nextStatementName()
{
    // Unique in the process, so that two connections' names never meet.
    static int made = 0;
    return "vexa_raw_" + QByteArray::number(++made);
}

RawStatement &RawConnection::statement(const QString &sql)
{
    // The exact text is the key: a text that differs by one space is prepared separately. Kept
    // statements have the default options; others must be built directly.
    std::unique_ptr<RawStatement> &kept = m_statements[sql];
    if (!kept)
        kept = std::make_unique<RawStatement>(*this, sql);
    return *kept;
}

int RawConnection::run(const QString &sql, const platform::SqlParams &params, const RawRowReader &onRow)
{
    return statement(sql).run(params, onRow);
}

int RawConnection::runPositional(const QString &sql, const QVariantList &values, const RawRowReader &onRow)
{
    return statement(sql).runPositional(values, onRow);
}

double RawConnection::number(const QString &sql, const platform::SqlParams &params)
{
    double value = 0;
    bool first = true;
    run(sql, params, [&](const RawRow &row) {
        // Later rows are still fetched but ignored. No row and a NULL both give 0.
        if (first)
            value = row.number(0);
        first = false;
    });
    return value;
}

QVariant RawConnection::scalar(const QString &sql, const platform::SqlParams &params)
{
    QVariant value;
    bool first = true;
    run(sql, params, [&](const RawRow &row) {
        // No row and a NULL both give an invalid variant.
        if (first)
            value = row.value(0);
        first = false;
    });
    return value;
}

int RawConnection::readAll(const QString &sql, const platform::SqlParams &params)
{
    return run(sql, params, [](const RawRow &row) { row.readEach(); });
}

QList<double> RawConnection::column(const QString &sql, const platform::SqlParams &params, const QString &column)
{
    QList<double> values;
    int index = -1;
    run(sql, params, [&](const RawRow &row) {
        // Looked up at the first row and reused, so a wrong column name goes unnoticed when the
        // result is empty. NULL is added as 0.
        if (index < 0 && (index = row.indexOf(column)) < 0)
            qFatal("the SELECT gives no %s", qPrintable(column));
        values << row.number(index);
    });
    return values;
}

QList<double> RawConnection::readList(const QString &sql, const platform::SqlParams &params, const QString &column,
                                      bool transaction)
{
    if (transaction)
        beginReading();
    QList<double> values;
    int index = -1;
    run(sql, params, [&](const RawRow &row) {
        // Every cell is decoded, not just the column returned, so the cost is that of reading the
        // full rows.
        row.readEach();
        if (index < 0 && (index = row.indexOf(column)) < 0)
            qFatal("the SELECT gives no %s", qPrintable(column));
        values << row.number(index);
    });
    // Nothing was written, so a rollback ends the transaction as well as a commit would.
    if (transaction)
        rollback();
    return values;
}

QStringList RawConnection::columnsOf(const QString &table)
{
    QStringList names;
    const auto name = [&](const RawRow &row) { names << row.text(0).toUpper(); };
    // PostgreSQL compares the names in one case and binds the table's name. For SQLite the name is
    // part of the text, so every table gets its own kept statement.
    if (isPostgres())
        run(u"SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
            "AND upper(table_name) = upper(:NAME) ORDER BY ordinal_position"_s,
            {{u"NAME"_s, table}}, name);
    else
        run(u"SELECT name FROM pragma_table_info('%1') ORDER BY cid"_s.arg(table), {}, name);
    return names;
}

bool RawConnection::tableExists(const QString &table)
{
    const platform::SqlParams name{{u"NAME"_s, table}};
    // Views count as tables on both databases. Temporary SQLite tables aren't found, as
    // sqlite_master doesn't list them.
    return isPostgres() ? number(u"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema() "
                                 "AND upper(table_name) = upper(:NAME)"_s,
                                 name)
                              > 0
                        : number(u"SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table','view') "
                                 "AND upper(name) = upper(:NAME)"_s,
                                 name)
                              > 0;
}

void RawConnection::control(const char *sql)
{
    // For commands without values or rows, sent past the dialect and the kept statements. A SELECT
    // would be refused here on PostgreSQL, since its status isn't `PGRES_COMMAND_OK`.
    if (isPostgres()) {
        PGresult *result = PQexec(static_cast<PGconn *>(m_handle), sql);
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
            refused(QString::fromLatin1(sql), PQresultErrorMessage(result));
        PQclear(result);
        return;
    }
    char *error = nullptr;
    if (sqlite3_exec(static_cast<sqlite3 *>(m_handle), sql, nullptr, nullptr, &error) != SQLITE_OK)
        refused(QString::fromLatin1(sql), error);
}

void RawConnection::begin()
{
    // IMMEDIATE takes SQLite's write lock at once, so a second writer is held up here and not in
    // the middle of its work.
    control(isPostgres() ? "BEGIN" : "BEGIN IMMEDIATE");
}

void RawConnection::beginReading()
{
    // PostgreSQL refuses writes in such a transaction. SQLite's plain BEGIN takes no lock until
    // the first read and doesn't itself forbid writing.
    control(isPostgres() ? "BEGIN READ ONLY" : "BEGIN");
}

void RawConnection::commit()
{
    control("COMMIT");
}

void RawConnection::rollback()
{
    control("ROLLBACK");
}

void RawConnection::lockUntilTransactionEnds(const QString &name)
{
    // SQLite has no advisory locks, so there is nothing to take. On PostgreSQL the lock goes with
    // the transaction, so the caller must have begun one, or it ends with this very statement.
    // Names are locked by their hash, so two names with the same hash wait for each other.
    if (!isPostgres())
        return;
    // The class of the program's own locks (postgresdialect.cpp).
    run(u"SELECT pg_advisory_xact_lock(CAST(:CLASS AS INTEGER), hashtext(:NAME))"_s,
        {{u"CLASS"_s, 0x56455841}, {u"NAME"_s, name}}, [](const RawRow &) {});
}

} // namespace vexa::bench
