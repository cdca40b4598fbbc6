/*
 * Brings phone numbers into the form the gateways take and turns a caller's parallel lists into
 * recipients with usable, distinct numbers.
 */
#include "messaging/sms/smsnumbers.h"

#include "messaging/mailrequest.h"

#include <QSet>

namespace vexa::messaging {

QString normalisedNumber(const QString &number)
{
    QString n = number.trimmed();
    n.remove(QLatin1Char(' '));
    // A single zero goes, so "0532" becomes "532" but "00532" becomes "0532".
    if (n.startsWith(QLatin1Char('0')))
        n.remove(0, 1);
    return n;
}

QList<SmsRecipient> callerRecipients(const AliciListesi &list, RecipientKind kind)
{
    QList<SmsRecipient> recipients;
    QSet<QString> seen;
    for (qsizetype i = 0; i < list.aKodlar.size(); ++i) {
        // value(i) gives an empty string past the end, which the length test then drops.
        const QString number = normalisedNumber(list.aAdresler.value(i));
        if (number.size() != 10 || seen.contains(number))
            continue;
        seen.insert(number);
        recipients.append({list.aKodlar.at(i), list.aAdlar.value(i), number, kind});
    }
    return recipients;
}

} // namespace vexa::messaging
