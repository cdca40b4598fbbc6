/*
 * Runs the walk's statement directly through sqlite3 and libpq, on the connection that the Qt
 * driver has already opened. Each walk borrows the driver's native handle, takes the SQL text from
 * the database layer once, and then runs it to its end in every benchmark iteration. The columns
 * are converted by hand and handed to DoNotOptimize, so the conversions count in the time although
 * nothing keeps the values. A failure goes to SkipWithError and ends the walk early; a complete
 * pass hands its row count to checkRows.
 */
#include "bench/rawwalks.h"

#include "bench/walktable.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/sqldialect.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <charconv>
#include <initializer_list>
#include <libpq-fe.h>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace vexa::bench {

namespace {

/// The driver's own connection handle, or nullptr when the variant holds
/// none of the type names (the driver names PGconn by its struct).
template <typename Handle>
Handle *nativeHandle(const platform::Database &db, std::initializer_list<const char *> typeNames)
{
    // The variant holds the pointer itself, so constData() is the address of a Handle* and the
    // cast reads one pointer through it. The type name is compared first because static_cast from
    // void* checks nothing.
    const QVariant v = db.handle().driver()->handle();
    for (const char *name : typeNames) {
        if (v.isValid() && qstrcmp(v.typeName(), name) == 0)
            return *static_cast<Handle *const *>(v.constData());
    }
    return nullptr;
}

/// The civil milliseconds of a date-time text, parsed as the layer parses it
/// (PostgreSQL drops trailing zeros of the decimals, SQLite keeps "zzz").
std::optional<qint64> civilMsecs(std::string_view s)
{
    return platform::civilMsecs(s, platform::SecondDecimals::OneToSix);
}

/// A number that is the whole text.
template <typename Number>
std::optional<Number> number(std::string_view s)
{
    Number value{};
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character it cannot use and still reports success: "12x" gives
    // 12 with end at the x, and only the second test refuses it. Empty text is an error, so a
    // NULL, which libpq hands out as an empty string, does not parse either.
    if (error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// The view points into memory of the statement and holds only until the next step or finalize, so
// callers convert it at once. A NULL column gives a null pointer and zero bytes, which becomes an
// empty view.
std::string_view sqliteText(sqlite3_stmt *stmt, int column)
{
    // _text before _bytes, as SQLite asks.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return {text ? text : "", std::size_t(sqlite3_column_bytes(stmt, column))};
}

// The view points into the result and ends with its PQclear.
std::string_view pgText(const PGresult *result, int row, int column)
{
    return {PQgetvalue(result, row, column), std::size_t(PQgetlength(result, row, column))};
}

/// Reads one row of a text result; false when a value does not parse.
bool readPgRow(const PGresult *result, int row)
{
    const std::optional<double> tutar = number<double>(pgText(result, row, 2));
    const std::optional<double> fiyat = number<double>(pgText(result, row, 3));
    const std::optional<qint64> adet = number<qint64>(pgText(result, row, 4));
    const std::optional<qint64> tarih = civilMsecs(pgText(result, row, 5));
    // Everything that can fail is parsed before the first value is handed on, so a refused row
    // yields nothing.
    if (!tutar || !fiyat || !adet || !tarih)
        return false;
    const std::string_view kodu = pgText(result, row, 0), adi = pgText(result, row, 1);
    // fromUtf8 copies the text out of the result's buffer, as a program that keeps the row would
    // have to.
    benchmark::DoNotOptimize(QString::fromUtf8(kodu.data(), qsizetype(kodu.size())));
    benchmark::DoNotOptimize(QString::fromUtf8(adi.data(), qsizetype(adi.size())));
    benchmark::DoNotOptimize(*tutar);
    benchmark::DoNotOptimize(*fiyat);
    benchmark::DoNotOptimize(*adet);
    benchmark::DoNotOptimize(*tarih);
    return true;
}

/// The walk's statement as the database layer sends it (PostgreSQL's with
/// SQL Server's null order), so that every walk asks the server the same.
QByteArray nativeWalkSql(const platform::Database &db)
{
    return db.dialect().nativeSql(QString::fromLatin1(WalkSql)).toUtf8();
}

} // namespace

// Prepares, steps and finalizes in each iteration, so the time includes preparing the statement.
// After the loop rc tells how it ended: SQLITE_DONE at the end of the rows, SQLITE_ROW when a date
// stopped it early, anything else for an error of SQLite.
void rawSqliteWalk(benchmark::State &state, platform::Database *db)
{
    sqlite3 *connection = nativeHandle<sqlite3>(*db, {"sqlite3*"});
    if (!connection) {
        state.SkipWithError("the driver gives no sqlite3 handle");
        return;
    }
    const QByteArray sql = nativeWalkSql(*db);
    for (auto _ : state) {
        sqlite3_stmt *stmt = nullptr;
        // A failed prepare leaves stmt null, so this return has nothing to finalize.
        if (sqlite3_prepare_v2(connection, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(connection));
            return;
        }
        int rows = 0;
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const std::optional<qint64> tarih = civilMsecs(sqliteText(stmt, 5));
            // Leaves rc at SQLITE_ROW, which the check after the loop reads as a bad date.
            if (!tarih)
                break;
            const std::string_view kodu = sqliteText(stmt, 0);
            benchmark::DoNotOptimize(QString::fromUtf8(kodu.data(), qsizetype(kodu.size())));
            const std::string_view adi = sqliteText(stmt, 1);
            benchmark::DoNotOptimize(QString::fromUtf8(adi.data(), qsizetype(adi.size())));
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, 2));
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, 3));
            benchmark::DoNotOptimize(qint64(sqlite3_column_int64(stmt, 4)));
            benchmark::DoNotOptimize(*tarih);
            ++rows;
        }
        // Comes before the checks on rc, so that their early returns do not leave a statement open
        // on the driver's connection.
        sqlite3_finalize(stmt);
        if (rc == SQLITE_ROW) {
            state.SkipWithError("a TARIH value is no date-time");
            return;
        }
        if (rc != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(connection));
            return;
        }
        checkRows(state, rows);
    }
    state.SetItemsProcessed(state.iterations() * WalkRows);
}

// Both ways of fetching read the rows with readPgRow and put the first failure into error, which
// is looked at only after the results are cleared. WholeResult walks row numbers within one
// result, SingleRow reads row 0 of many.
void rawLibpqWalk(benchmark::State &state, platform::Database *db, LibpqFetch fetch)
{
    PGconn *connection = nativeHandle<PGconn>(*db, {"PGconn*", "pg_conn*"});
    if (!connection) {
        state.SkipWithError("the driver gives no PGconn handle");
        return;
    }
    const QByteArray sql = nativeWalkSql(*db);
    for (auto _ : state) {
        std::string error;
        int rows = 0;
        if (fetch == LibpqFetch::WholeResult) {
            PGresult *result = PQexec(connection, sql.constData());
            if (PQresultStatus(result) != PGRES_TUPLES_OK)
                error = PQresultErrorMessage(result);
            for (int r = 0, n = PQntuples(result); r < n && error.empty(); ++r, ++rows) {
                if (!readPgRow(result, r))
                    error = "a value does not parse";
            }
            PQclear(result);
        } else {
            // Single-row mode can be chosen only between sending the query and taking its first
            // result, hence the order within this condition.
            if (!PQsendQuery(connection, sql.constData()) || !PQsetSingleRowMode(connection))
                error = PQerrorMessage(connection);
            // Every result is taken, also after a failure, so that the
            // connection is free for the next statement.
            while (PGresult *result = PQgetResult(connection)) {
                switch (PQresultStatus(result)) {
                case PGRES_SINGLE_TUPLE:
                    if (error.empty() && !readPgRow(result, 0))
                        error = "a value does not parse";
                    // Counts refused rows too; that does no harm, since error is then set and the
                    // count is never checked.
                    ++rows;
                    break;
                case PGRES_TUPLES_OK: // the end of the rows
                    break;
                default:
                    // Keeps the first failure, so a later one does not hide its cause.
                    if (error.empty())
                        error = PQresultErrorMessage(result);
                }
                PQclear(result);
            }
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        checkRows(state, rows);
    }
    state.SetItemsProcessed(state.iterations() * WalkRows);
}

} // namespace vexa::bench
