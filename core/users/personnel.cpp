/*
 * Asks the registry's UserPersonnel part for the session user's record and turns a missing record
 * into an empty code.
 */
#include "core/users/personnel.h"

#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/users/userpersonnel.h"

#include <optional>

namespace vexa::core {

QString PersKoduAl(Session &session)
{
    const std::optional<UserPersonnelRecord> record = session.registry().part<UserPersonnel>().of(session);
    return record ? record->code : QString();
}

} // namespace vexa::core
