/*
 * Converts amounts between currencies inside SQL, with the selling rates in KUR. PostgreSQL gets
 * two stored functions; on SQLite a C callback does the same sums through two prepared statements,
 * kept per connection in a process-wide map behind one mutex. The callback fills a connection's
 * entry at its first conversion that needs a rate, and finalizeOn removes it, which has to happen
 * while the connection is still open. A change to the rate rule belongs in both versions, or the
 * two servers give different amounts.
 */
#include "core/rates/paracevir.h"

#include "core/session/session.h"
#include "platform/db/backend.h"
#include "platform/db/connectionsetup.h"
#include "platform/db/database.h"

#include <sqlite3.h>

#include <QMutex>
#include <QString>

#include <unordered_map>

namespace vexa::core {

namespace {

// STABLE because the result depends on KUR and so may change between statements. A missing row
// leaves r NULL, which is tested together with a rate of 0 or less.
const QString RateFunction = QStringLiteral(R"(CREATE OR REPLACE FUNCTION paracevir_kur(p_kod text, p_tarih timestamp)
RETURNS double precision LANGUAGE plpgsql STABLE AS $$
DECLARE
  r double precision;
BEGIN
  SELECT SATIS INTO r FROM KUR WHERE TARIH <= p_tarih AND DOVKOD = p_kod ORDER BY TARIH DESC LIMIT 1;
  IF r IS NULL OR r <= 0 THEN
    SELECT SATIS INTO r FROM KUR WHERE TARIH > p_tarih AND DOVKOD = p_kod ORDER BY TARIH LIMIT 1;
  END IF;
  IF r IS NULL OR r <= 0 THEN
    RETURN 1;
  END IF;
  RETURN r;
END
$$)");

const QString ConvertFunction = QStringLiteral(R"(CREATE OR REPLACE FUNCTION paracevir(p_kaynak text, p_hedef text, p_tarih timestamp, p_tutar double precision)
RETURNS double precision LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF p_tutar IS NULL OR p_kaynak = p_hedef THEN
    RETURN p_tutar;
  END IF;
  RETURN p_tutar * paracevir_kur(p_kaynak, p_tarih) / paracevir_kur(p_hedef, p_tarih);
END
$$)");

/// The two rate statements of one SQLite connection, prepared at the first
/// call and finalized before the connection closes.
struct RateStatements
{
    sqlite3_stmt *onOrBefore = nullptr;
    sqlite3_stmt *after = nullptr;
};

QMutex statementsLock;
// The key is the bare handle: an entry left behind after closing would be found again by a later
// connection given the same address.
std::unordered_map<sqlite3 *, RateStatements> statementsByConnection;

bool prepared(sqlite3 *db, RateStatements &s)
{
    if (s.onOrBefore && s.after)
        return true;
    return sqlite3_prepare_v3(db,
                              "SELECT SATIS FROM KUR WHERE TARIH <= ?1 AND DOVKOD = ?2 ORDER BY TARIH DESC LIMIT 1",
                              -1, SQLITE_PREPARE_PERSISTENT, &s.onOrBefore, nullptr)
               == SQLITE_OK
           && sqlite3_prepare_v3(db, "SELECT SATIS FROM KUR WHERE TARIH > ?1 AND DOVKOD = ?2 ORDER BY TARIH LIMIT 1", -1,
                                 SQLITE_PREPARE_PERSISTENT, &s.after, nullptr)
                  == SQLITE_OK;
}

/// The first SATIS of `statement` for the day and code, 0 for none.
double firstRate(sqlite3_stmt *statement, sqlite3_value *day, sqlite3_value *code)
{
    // A statement that has been stepped refuses new bindings until it is reset.
    sqlite3_reset(statement);
    sqlite3_bind_value(statement, 1, day);
    sqlite3_bind_value(statement, 2, code);
    // A NULL SATIS reads as 0.0, the same as no row.
    const double rate = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_double(statement, 0) : 0.0;
    // Ends the read here, so that the cached statement does not keep a read open on the database
    // between calls.
    sqlite3_reset(statement);
    return rate;
}

double rateOf(RateStatements &s, sqlite3_value *code, sqlite3_value *day)
{
    double rate = firstRate(s.onOrBefore, day, code);
    if (rate <= 0)
        rate = firstRate(s.after, day, code);
    return rate > 0 ? rate : 1.0;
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
    // Codes are compared byte by byte, so "D" and "d" count as two currencies.
    if (sourceBytes == targetBytes && (sourceBytes == 0 || std::equal(source, source + sourceBytes, target))) {
        sqlite3_result_double(context, amount);
        return;
    }
    sqlite3 *db = sqlite3_context_db_handle(context);
    const platform::NestedStatementScope nested;
    // Held until the result is set, since the cached statements are bound and stepped under it as
    // well as looked up.
    QMutexLocker locker(&statementsLock);
    RateStatements &s = statementsByConnection[db];
    if (!prepared(db, s)) {
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
        return;
    }
    // With an amount of 100, a source rate of 30 and a target rate of 40 this gives 100 * 30 / 40
    // = 75.
    sqlite3_result_double(context, amount * rateOf(s, argv[0], argv[2]) / rateOf(s, argv[1], argv[2]));
}

void registerOn(platform::Database &db)
{
    // Not flagged SQLITE_DETERMINISTIC, because the same arguments give another result once KUR
    // changes.
    if (sqlite3 *connection = platform::sqliteConnection(db))
        sqlite3_create_function_v2(connection, "paracevir", 4, SQLITE_UTF8, nullptr, paracevir, nullptr, nullptr, nullptr);
}

void finalizeOn(platform::Database &db)
{
    sqlite3 *connection = platform::sqliteConnection(db);
    if (!connection)
        return;
    QMutexLocker locker(&statementsLock);
    const auto found = statementsByConnection.find(connection);
    if (found == statementsByConnection.end())
        return;
    // Either pointer may be null after a failed prepare; finalizing null does nothing.
    sqlite3_finalize(found->second.onOrBefore);
    sqlite3_finalize(found->second.after);
    statementsByConnection.erase(found);
}

} // namespace

void ParacevirOlusturConn(platform::Database &db)
{
    if (db.backend() == platform::Backend::Postgres) {
        db.exec(RateFunction);
        db.exec(ConvertFunction);
        return;
    }
    registerOn(db);
}

void ParacevirOlustur(Session &session)
{
    ParacevirOlusturConn(session.DBConn);
}

void installRateFunctions()
{
    platform::addConnectionSetup(QStringLiteral("paracevir"), registerOn, finalizeOn);
}

} // namespace vexa::core
