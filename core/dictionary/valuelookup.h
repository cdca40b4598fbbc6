#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

class QObject;

namespace vexa::platform {
class Database;
}

namespace vexa::core {

class Session;

/// One value of one table: `expression` over the first row (in the server's
/// order) that meets `condition`, as text (numbers with the decimal comma,
/// date-times "dd.MM.yyyy HH:mm:ss"); empty text for no row or a null. The
/// expression is a dictionary column of the table ("ADI") or COUNT(*),
/// COUNT, SUM, MAX, MIN or AVG of one; a table, column or expression the
/// dictionary does not allow throws DbError before anything runs, and so
/// does the server's error.
QString DegerAlConn(const QString &table, const QString &expression, const platform::SqlCondition &condition,
                    platform::Database &db);
/// The same on the session's connection.
QString DegerAl(Session &session, const QString &table, const QString &expression, const platform::SqlCondition &condition);

/// The check behind code fields; nothing happens for an empty `code`.
///
/// Mode other than "0", the code must be new: when `keyColumn` of `table`
/// holds it (and `filter` holds), `result` := "1" and the code, two line
/// breaks and " Kod mevcut" is shown.
///
/// Mode "0", the code must exist: when it is missing, `result` := "0" and
/// the user is asked the code, two line breaks and " Kod bulunamadı. Yeni
/// Kayıt?"; on Yes the table's definition card opens through TanimFormuAc
/// with the code as its default, joined with `extra` for SEMT, ILCE,
/// KARTADRES and STOKLOT (the city, account or stock code the filter names;
/// without it a warning ends the check) and, for TEKNIKT, with the account
/// `extra`'s address from KART.
///
/// Otherwise `result` stays as it was: callers set it empty first. The
/// filter carries its own values; `extra` is the value it was made for.
void KodKontrol(Session &session, const QString &table, const QString &keyColumn, const platform::SqlCondition &filter,
                const QString &extra, QObject *sender, const QString &mode, const QString &code, QString &result);

} // namespace vexa::core
