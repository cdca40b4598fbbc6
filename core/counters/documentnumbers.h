#pragma once

#include "platform/db/sqlcondition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace vexa::platform {
class Database;
}

namespace vexa::core {

class Session;

// Document numbers are text: a prefix and a running number. The running
// number is derived from the numbers already stored, so two workstations
// would compute the same one. Each routine below therefore first takes the
// numbering lock of its table (a row of NOLAR) inside a transaction scope:
// called inside the transaction that saves the document, the lock is held
// until that transaction ends, and the next workstation's number is taken
// after the first one's document is stored. Take or test the document number
// first in a save, before other keys, so that saves lock in one order.

/// The next document number of `column` in `table`: the prefix of the
/// format held in parameter `formatKey` (empty key: no prefix) on the working
/// date `Bugun`, then one more than the largest all-digit text after the
/// first "-" of the column's values over the whole table (the whole value
/// when it has no "-"), zero-padded to the width in the parameter that the
/// table's subsystem registered (DocumentNumberWidths). The prefix's region
/// is that of the user's personnel record (UserPersonnel). A database error
/// passes to the caller.
QString EvrakNoAl(Session &session, const QString &formatKey, const QString &table, const QString &column);

/// The prefix a typed document number asks its next number for: the
/// trimmed text when it ends in "-" and is shorter than `width` (no limit
/// for 0), empty for a lone "-"; none for any other text, which stays as
/// typed.
std::optional<QString> typedNumberPrefix(const QString &typed, int width);

/// The next running number (without the prefix) of the numbers in the
/// table's EVRAKNO that begin with `prefix` and meet `condition`: one more
/// than the largest all-digit text after their first "-", 1 when there is
/// none. Numbers with another tail are ignored; a database error passes to
/// the caller.
QString EvrakNoSiraAl(Session &session, const QString &prefix, const QString &table,
                      const platform::SqlCondition &condition = platform::SqlCondition());

/// True when another row of `table` carries `number` in its number column
/// `column`: a row that meets `narrowing` (the document's kind, its source
/// …) and is not the record itself, whose `keyColumns` hold `ownKey` (a key
/// value still null, a record not numbered yet, leaves nothing out). A blank
/// number and one beginning with ten "X" after trimming never clash. It
/// takes the numbering lock of `table` first: called inside the saving
/// transaction before anything is written, the test and the save are one
/// step for the other workstations. Database errors pass to the caller.
bool documentNumberTaken(platform::Database &db, const QString &table, const QString &column, const QString &number,
                         const QStringList &keyColumns, const platform::SqlCondition &narrowing,
                         const QVariantList &ownKey);

/// The same test as a save's refusal: throws UserError "Aynı evrak no
/// mevcut" when the number is taken. For the first step inside a save's
/// transaction, which then rolls back.
void checkDocumentNumberFree(platform::Database &db, const QString &table, const QString &column, const QString &number,
                             const QStringList &keyColumns, const platform::SqlCondition &narrowing,
                             const QVariantList &ownKey);

/// documentNumberTaken on EVRAKNO among the rows of the same kind FISTURU,
/// the row whose `keyColumn` is `keyValue` left out.
bool EvrakNoMukerrer(platform::Database &db, const QString &number, const QString &kind, const QString &table,
                     const QString &keyColumn, double keyValue);

} // namespace vexa::core
