/*
 * Converts between the recipient kind and the letter stored for it in a list row.
 */
#include "messaging/sms/smsrecipient.h"

namespace vexa::messaging {

RecipientKind recipientKindOf(const QString &letter)
{
    // Blanks and case are ignored, so " k" reads as Account; an empty text falls through to
    // Unknown.
    const QString l = letter.trimmed().toUpper();
    if (l == QLatin1String("K"))
        return RecipientKind::Account;
    if (l == QLatin1String("P"))
        return RecipientKind::Personnel;
    return RecipientKind::Unknown;
}

QString recipientKindLetter(RecipientKind kind)
{
    switch (kind) {
    case RecipientKind::Account:
        return QStringLiteral("K");
    case RecipientKind::Personnel:
        return QStringLiteral("P");
    case RecipientKind::Unknown:
        break;
    }
    return QString();
}

} // namespace vexa::messaging
