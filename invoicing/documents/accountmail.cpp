/*
 * Looks up the EMAIL of an account card in KART by its trimmed KODU; a blank code returns empty
 * without a query.
 */
#include "invoicing/documents/accountmail.h"

#include "core/dictionary/valuelookup.h"
#include "platform/db/sqlcondition.h"

namespace vexa::invoicing {

using namespace Qt::StringLiterals;

QString accountMailAddress(core::Session &session, const QString &kodu)
{
    const QString code = kodu.trimmed();
    if (code.isEmpty())
        return {};
    return core::DegerAl(session, u"KART"_s, u"EMAIL"_s, platform::SqlCondition::equals(u"KODU"_s, code)).trimmed();
}

} // namespace vexa::invoicing
