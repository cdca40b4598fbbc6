#pragma once

#include "core/rights/rights.h"

#include <QString>
#include <QStringList>

namespace vexa::platform {
class Dataset;
}

namespace vexa::core {

class Session;

// Record locks are rows of YKILIT that the program's own forms respect: the
// table's name, the record's key values as text ("125", "A1;77"), the
// holder's user code, the working date and the session id of the running
// program that took it (workstationsession.h). The key on (DOSYA, XWHERE)
// makes taking a lock one atomic insert.

/// Locks the record of `table` on which `data` stands, its key made of the
/// values of `keys` in that order (each as text, trailing blanks removed,
/// joined with ";"). A lock someone holds, the same user in another window
/// included, is refused with "Kayıt şu an kullanımdadır." and the holder's
/// user code; a lock on the whole table (a row whose key is the table's
/// name) with "Dosya şu an kullanımdadır.". Returns whether the lock is now
/// held; an empty table name locks nothing and gives true. A refusal puts
/// the holder's user code into `holder` when given (empty otherwise). A
/// failure of the database passes to the caller.
bool KayitKilitle(Session &session, const QString &table, const platform::Dataset &data, const QStringList &keys,
                  QString *holder = nullptr);
/// KayitKilitle, telling nothing with Notify::Silent (neither a refusal nor
/// a stale lock taken over): for a step that passes over the records
/// someone holds.
bool takeRecordLock(Session &session, const QString &table, const platform::Dataset &data, const QStringList &keys,
                    Notify notify, QString *holder = nullptr);

/// Releases this program's lock on the record (whatever the working date
/// has become since); true, also when there was none.
bool KayitKilitCoz(Session &session, const QString &table, const platform::Dataset &data, const QStringList &keys);

/// The start-up clean-up: removes the current user's locks of programs that
/// no longer run (endedSessions) and of programs unknown to YOTURUM, with
/// the rows of those programs. Locks of the user's programs that run, on
/// this or another workstation, stay. Registers this program when it is not
/// yet. Returns true.
bool KilitleriTemizle(Session &session);

} // namespace vexa::core
