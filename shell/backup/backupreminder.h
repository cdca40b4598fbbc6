#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// Leaves the reminder of a failed backup in UYARI for the user that
/// YEDEKMSG_GRP names: group "Backup", today at 09:00, unread, the first
/// 255 characters of `text`.
void YedekHataUyari(core::Session &session, const QString &text);

} // namespace vexa::shell
