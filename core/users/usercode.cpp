/*
 * Runs KodKontrol on KULLAN.KNO in MustBeNew mode and turns a Taken result into an Abort; other
 * results return normally.
 */
#include "core/users/usercode.h"

#include "core/dictionary/valuelookup.h"
#include "platform/abort.h"

namespace vexa::core {

void kullanKNOChange(Session &session, const QString &newCode)
{
    if (KodKontrol(session, QStringLiteral("KULLAN"), QStringLiteral("KNO"), {}, QString(), nullptr, CodeCheck::MustBeNew,
                   newCode)
        == CodeCheckResult::Taken)
        throw platform::Abort();
}

} // namespace vexa::core
