/*
 * Reads mail settings as trimmed text, with a yes/no test built on top.
 */
#include "messaging/mailparameters.h"

#include "core/parameters/parameters.h"

namespace vexa::messaging {

QString mailParameter(core::Session &session, const QString &key)
{
    return core::parameterText(core::ParlOku(session, key)).trimmed();
}

bool keepsMailActivities(core::Session &session)
{
    // The match is case-sensitive: " E " counts after trimming, "e" does not.
    return mailParameter(session, QStringLiteral("MAILAKTIVITE")) == QLatin1String("E");
}

} // namespace vexa::messaging
