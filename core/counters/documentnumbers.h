#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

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
/// when it has no "-"), zero-padded for TEKLIF, FIYATTALEP and MHFISM to the
/// width of TEKEVRCHRSAY, FTAEVRCHRSAY and MHEVRCHRSAY. A database error
/// passes to the caller.
QString EvrakNoAl(Session &session, const QString &formatKey, const QString &table, const QString &column);

/// The next running number (without the prefix) of the numbers in the
/// table's EVRAKNO that begin with `prefix` and meet `condition`: one more
/// than the largest all-digit text after their first "-", 1 when there is
/// none. Numbers with another tail are ignored; a database error passes to
/// the caller.
QString EvrakNoSiraAl(Session &session, const QString &prefix, const QString &table,
                      const platform::SqlCondition &condition = platform::SqlCondition());

/// True when another row of `table` (its `keyColumn` other than `keyValue`)
/// of the same kind FISTURU carries `number` in EVRAKNO. A blank number and
/// one beginning with ten "X" never clash. Called inside the saving
/// transaction, the test and the save that follows are one step for the
/// other workstations.
bool EvrakNoMukerrer(platform::Database &db, const QString &number, const QString &kind, const QString &table,
                     const QString &keyColumn, double keyValue);

} // namespace vexa::core
