#pragma once

#include "core/dictionary/definitionforms.h"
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

/// What a code check asks of the code (its mode).
enum class CodeCheck {
    /// "0": the code must exist; a missing one offers its definition card.
    MustExist,
    /// "1": the code must be new.
    MustBeNew,
};

/// What a code check found: Taken ("1") for an existing code that must be
/// new, Missing ("0") for a missing code that must exist, else Unchanged.
enum class CodeCheckResult { Unchanged, Taken, Missing };

/// The check behind code fields; nothing happens for an empty `code`.
///
/// MustBeNew: when `keyColumn` of `table` holds the code (and `filter`
/// holds), the code, two line breaks and " Kod mevcut" is shown: Taken.
///
/// MustExist: when the code is missing, the user is asked the code, two line
/// breaks and " Kod bulunamadı. Yeni Kayıt?": Missing; on Yes the table's
/// definition card opens through TanimFormuAc with the default values its
/// owner registered (DefinitionForms::registerDefaults; the code alone
/// without them). The filter carries its own values; `extra` is the value it
/// was made for.
CodeCheckResult KodKontrol(Session &session, const QString &table, const QString &keyColumn,
                           const platform::SqlCondition &filter, const QString &extra, QObject *sender, CodeCheck mode,
                           const QString &code);

/// KodKontrol's MustExist for a check that refuses by throwing: a missing
/// code (told, its card offered) ends in the silent platform::Abort; a
/// blank one passes.
void requireCode(Session &session, const QString &table, const QString &keyColumn, const QString &code,
                 const platform::SqlCondition &filter = {}, const QString &extra = QString(), QObject *sender = nullptr);

/// The defaults of a card whose code lives under another code (a district
/// under its city, a lot under its stock): when the field's filter names
/// `column`, the code and the filter's value, and an empty value shows
/// `missing` and ends the check; otherwise the code alone.
DefinitionForms::Defaults codeWithFilterValue(const QString &column, const QString &missing);

} // namespace vexa::core
