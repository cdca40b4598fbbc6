#pragma once

#include <QString>
#include <optional>

namespace vexa::platform {
class Database;
class Dataset;
} // namespace vexa::platform

namespace vexa::shell {

/// The refusal of a user or group code, trimmed: "Eksik bilgi girdiniz"
/// for an empty one, "Boşluk kullanmayınız" for one with a blank inside.
std::optional<QString> userCodeRefusal(const QString &code);

/// The refusal of a new password under the strict rule (LOGINKNT "E"): at
/// least 6 characters, one of "A"–"Z" and one of "a"–"z" (other letters,
/// "Ş" or "ç", count as neither), checked in that order.
std::optional<QString> strictPasswordRefusal(const QString &password);

/// Whether `row`, an existing KULLAN row being edited, differs from the row
/// the table holds under `storedCode` only in the columns an ordinary user
/// may change on their own row: ADI, TEMAKOD, EMAIL and DAHILINO (the
/// password is set apart by the card). A row the table no longer holds
/// differs.
bool onlyOwnColumnsChanged(platform::Database &db, const QString &storedCode, const platform::Dataset &row);

/// Removes what belongs to the user or group `code` besides its KULLAN row,
/// in this order: its menu and action rights, authorisation codes and cash
/// desks, desktop buttons (MENUBTN), warehouses and shelves, its count of
/// wrong passwords (KULLANGIRIS), then its group rows (KULGRUP by GRUPKOD for a group, by KNO for a user). Mail accounts
/// stay. Runs in the caller's transaction.
void deleteUserRows(platform::Database &db, const QString &code, bool group);

/// Replaces the shelves of user `code` by every shelf of STOKRAF, in one
/// transaction.
void grantAllShelves(platform::Database &db, const QString &code);

} // namespace vexa::shell
