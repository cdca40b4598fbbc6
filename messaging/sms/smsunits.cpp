/*
 * Works out how many messages a text of a given length costs.
 */
#include "messaging/sms/smsunits.h"

namespace vexa::messaging {

SmsUnits smsUnits(qsizetype length)
{
    if (length <= SingleSmsLength)
        return {1, SingleSmsLength};
    if (length <= 292)
        return {2, 292};
    if (length <= 439)
        return {3, 439};
    return {4, 500};
}

// A length of 156 is past the first bound and gives "156 / 292 (2 mesaj)".
QString smsUnitsText(qsizetype length)
{
    const SmsUnits u = smsUnits(length);
    return QStringLiteral("%1 / %2 (%3 mesaj)").arg(length).arg(u.limit).arg(u.units);
}

} // namespace vexa::messaging
