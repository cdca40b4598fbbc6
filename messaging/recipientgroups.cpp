/*
 * Reads the recipient limit from its parameter text and cuts an address list into groups by it.
 */
#include "messaging/recipientgroups.h"

#include "messaging/mailmessage.h"
#include "platform/usererror.h"

namespace vexa::messaging {

int recipientsPerMessage(const QString &parameter)
{
    bool ok = false;
    const int count = parameter.trimmed().toInt(&ok);
    if (!ok || count < 0)
        throw platform::UserError(
            QStringLiteral("MAILRECIPCNT parametresi bir tam sayı olmalı (şu an \"%1\").").arg(parameter.trimmed()));
    return count == 0 ? 10 : count;
}

QList<QList<MailAddress>> recipientGroups(const QList<MailAddress> &addresses, int perMessage)
{
    QList<QList<MailAddress>> groups;
    // perMessage must be at least 1, or the position never advances; recipientsPerMessage meets
    // this, as it turns 0 into 10 and rejects negatives.
    for (qsizetype at = 0; at < addresses.size(); at += perMessage)
        groups << addresses.mid(at, perMessage);
    return groups;
}

} // namespace vexa::messaging
