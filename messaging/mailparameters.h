#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

/// A firm parameter of the mail ("E-Posta" group, DOCPATH …) as trimmed
/// text; empty when missing.
QString mailParameter(core::Session &session, const QString &key);

/// Whether mailed accounts get activities and the mail is stored
/// (MAILAKTIVITE "E").
bool keepsMailActivities(core::Session &session);

} // namespace vexa::messaging
