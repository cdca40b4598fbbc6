#pragma once

#include <QString>

namespace vexa::core {

class Session;

/// The personnel code (PERS.PKODU) of the current user, as the registered
/// reader of the personnel register gives it (UserPersonnel); empty when the
/// user has none. Database errors pass to the caller.
QString PersKoduAl(Session &session);

} // namespace vexa::core
