/*
 * Supplies the SQL function paracevir in two forms that look rates up by the same rule. For
 * PostgreSQL it is a pair of function texts, one finding a rate and one converting with two of
 * them. For SQLite it is a C callback that fetches both rates with one statement, kept per
 * connection and reused from row to row. That statement is reset after each use and has to be
 * released before its connection closes.
 */
#include "treasury/rates/paracevir.h"

#include "platform/db/connectionsetup.h"
#include "platform/db/database.h"
#include "platform/db/keptstatements.h"
#include "treasury/rates/rates.h"

#include <sqlite3.h>

#include <QString>

namespace vexa::treasury {

namespace {

/// The rate paracevir takes for a currency, as KurAlYakin finds it.
QString rateFunction()
{
    // Each look-up runs only while r is still NULL. For 10 March the first one covers 4 to 10
    // March, so a rate of 9 March ends the search there, while one of 1 March is found by the
    // second. The single arg() call puts the usable-rate condition into all three.
    return QStringLiteral(R"(CREATE OR REPLACE FUNCTION paracevir_kur(p_kod text, p_tarih timestamp)
RETURNS double precision LANGUAGE plpgsql STABLE AS $$
DECLARE
  r double precision;
BEGIN
  -- The code as the column's own type: its index finds the row, and case is ignored as on SQLite.
  -- The server compares the code (a case-folding compare) on every index entry of the page it
  -- reads, a page of one currency's rates for an unbounded scan: the week before the day is
  -- looked at first, which stops the scan after a few entries, and the rest only without a rate in it.
  SELECT SATIS INTO r FROM KUR WHERE TARIH <= p_tarih AND TARIH > p_tarih - INTERVAL '7 days'
    AND DOVKOD = p_kod::citext AND %1 ORDER BY TARIH DESC LIMIT 1;
  IF r IS NULL THEN
    SELECT SATIS INTO r FROM KUR WHERE TARIH <= p_tarih AND DOVKOD = p_kod::citext AND %1 ORDER BY TARIH DESC LIMIT 1;
  END IF;
  IF r IS NULL THEN
    SELECT SATIS INTO r FROM KUR WHERE TARIH > p_tarih AND DOVKOD = p_kod::citext AND %1 ORDER BY TARIH LIMIT 1;
  END IF;
  RETURN COALESCE(r, 1);
END
$$)")
        .arg(usableRateSql());
}

// With a source rate of 32 and a target rate of 40, 100 becomes 100 * 32 / 40 = 80. A NULL code
// does not count as equal, finds no row and so converts at rate 1.
const QString ConvertFunction = QStringLiteral(R"(CREATE OR REPLACE FUNCTION paracevir(p_kaynak text, p_hedef text, p_tarih timestamp, p_tutar double precision)
RETURNS double precision LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF p_tutar IS NULL OR p_kaynak = p_hedef THEN
    RETURN p_tutar;
  END IF;
  RETURN p_tutar * paracevir_kur(p_kaynak, p_tarih) / paracevir_kur(p_hedef, p_tarih);
END
$$)");

/// Both rates of a conversion in one step: ?1 the day, ?2 the source, ?3
/// the target, each the latest usable rate on or before the day, else the
/// earliest after it, else 1.
QByteArray ratesSql()
{
    // ?1 is numbered so that all the sub-selects share one bound day. The outer SELECT has no FROM
    // and each COALESCE ends in 1, so a successful step gives exactly one row without NULLs.
    const QString rate = QStringLiteral("COALESCE((SELECT SATIS FROM KUR WHERE TARIH <= ?1 AND DOVKOD = %1 AND %2 "
                                        "ORDER BY TARIH DESC LIMIT 1), (SELECT SATIS FROM KUR WHERE TARIH > ?1 "
                                        "AND DOVKOD = %1 AND %2 ORDER BY TARIH LIMIT 1), 1)");
    return (QStringLiteral("SELECT ") + rate.arg(QStringLiteral("?2"), usableRateSql()) + QStringLiteral(", ")
            + rate.arg(QStringLiteral("?3"), usableRateSql()))
        .toUtf8();
}

/// The rates statement of each SQLite connection.
platform::KeptStatements keptStatements;

/// Binds an argument of the call without a copy of its text: the statement
/// is reset and its bindings cleared before the call returns.
void bindArgument(sqlite3_stmt *statement, int i, sqlite3_value *value)
{
    if (sqlite3_value_type(value) == SQLITE_TEXT)
        sqlite3_bind_text(statement, i, reinterpret_cast<const char *>(sqlite3_value_text(value)),
                          sqlite3_value_bytes(value), SQLITE_STATIC);
    else
        sqlite3_bind_value(statement, i, value);
}

void paracevir(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[3]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const double amount = sqlite3_value_double(argv[3]);
    const int sourceBytes = sqlite3_value_bytes(argv[0]);
    const int targetBytes = sqlite3_value_bytes(argv[1]);
    const auto *source = sqlite3_value_text(argv[0]);
    const auto *target = sqlite3_value_text(argv[1]);
    // The lengths are compared first, so std::equal stays within both texts; at length 0 it is not
    // called, because the text pointer of a NULL argument is null. Codes that differ only in case
    // go on to the look-up.
    if (sourceBytes == targetBytes && (sourceBytes == 0 || std::equal(source, source + sourceBytes, target))) {
        sqlite3_result_double(context, amount);
        return;
    }
    sqlite3 *db = sqlite3_context_db_handle(context);
    const platform::NestedStatementScope nested;
    static const QByteArray sql = ratesSql();
    sqlite3_stmt *rates = keptStatements.statement(db, 0, sql);
    if (!rates) {
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
        return;
    }
    bindArgument(rates, 1, argv[2]);
    bindArgument(rates, 2, argv[0]);
    bindArgument(rates, 3, argv[1]);
    // The result, or the error text, is handed to SQLite before the reset below, which ends the
    // row the columns are read from.
    if (sqlite3_step(rates) == SQLITE_ROW)
        sqlite3_result_double(context, amount * sqlite3_column_double(rates, 0) / sqlite3_column_double(rates, 1));
    else
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
    // The bound texts belong to this call's arguments and the statement outlives them, so the
    // bindings must go before returning. The reset also readies the statement for the next row.
    sqlite3_reset(rates);
    sqlite3_clear_bindings(rates);
}

void registerOn(platform::Database &db)
{
    // Registered for exactly four arguments, which is why the callback reads argv[3] unchecked. It
    // is not marked deterministic, since its result depends on the rows of KUR.
    if (sqlite3 *connection = platform::sqliteConnection(db))
        sqlite3_create_function_v2(connection, "paracevir", 4, SQLITE_UTF8, nullptr, paracevir, nullptr, nullptr, nullptr);
}

void finalizeOn(platform::Database &db)
{
    // Must run while the connection is still open: SQLite does not fully close a connection that
    // has unfinalized statements.
    if (sqlite3 *connection = platform::sqliteConnection(db))
        keptStatements.release(connection);
}

} // namespace

core::SqlFunction paracevirFunction()
{
    return {QStringLiteral("paracevir"), {rateFunction(), ConvertFunction}, registerOn, finalizeOn};
}

} // namespace vexa::treasury
