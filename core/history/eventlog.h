#pragma once

#include <QString>

namespace vexa::core {

class Session;

/// Writes one event of the event log LOGBILGI: the table concerned, the kind
/// ("D" a deletion, "K" a code change, "S" a device's account or serial
/// number change …), which record (its key or old value), the new value and
/// a free description, with a new LOGID, the workstation's local time and
/// the user. Nothing is written for a blank table name.
void LogBilgiYaz(Session &session, const QString &dosya, const QString &tip, const QString &xwhere, const QString &xset,
                 const QString &bilgi);

} // namespace vexa::core
