#pragma once

namespace vexa::platform {
class Database;
}

namespace vexa::core {

class Session;

// The SQL function paracevir(source, target, day, amount): the amount
// converted with the rates of KUR as KurAlYakin finds them (the latest
// usable rate on or before the day, else the earliest after it, else 1; the
// rows without one are passed over), the amount itself when source and
// target are one currency, NULL for a NULL amount. Queries convert row by
// row with it.

/// Makes the function available on `db`: on PostgreSQL it is created in
/// the database (CREATE OR REPLACE, the same text every time); on SQLite,
/// where functions live in the connection, it is registered on this one.
void ParacevirOlusturConn(platform::Database &db);
void ParacevirOlustur(Session &session);

/// Registers the function on every SQLite connection that opens from now
/// on; the session's connection routine calls it.
void installRateFunctions();

} // namespace vexa::core
