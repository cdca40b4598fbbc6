/*
 * Collects whom a message from an account card may go to: the card's own two columns first, then a
 * query for the accounts beneath it. The channel only decides which pair of columns is read, so
 * both channels share the same path.
 */
#include "accounts/cardactions/cardrecipients.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace vexa::accounts {

messaging::AliciListesi cardRecipients(platform::Database &db, const platform::Dataset &card, RecipientChannel channel)
{
    const bool sms = channel == RecipientChannel::Sms;
    const QString first = sms ? QStringLiteral("CEPTEL") : QStringLiteral("EMAIL");
    const QString second = sms ? QStringLiteral("CEPTEL2") : QStringLiteral("EMAIL2");
    const auto text = [&card](const QString &field) { return card.fieldByName(field).asString(); };
    const QString kodu = text(QStringLiteral("KODU"));
    const QString firma = text(QStringLiteral("FIRMA"));

    messaging::AliciListesi list;
    list.add(kodu, firma, text(first));
    // The code goes with the second address only when the first is blank; with CEPTEL empty and
    // CEPTEL2 filled, both entries carry it.
    if (!text(second).trimmed().isEmpty())
        list.add(text(first).trimmed().isEmpty() ? kodu : QString(), firma, text(second));
    // An empty code would name every card without a parent.
    if (kodu.isEmpty())
        return list;
    // The column names come from the literals above; the code is bound as a parameter.
    platform::Query contacts(db, QStringLiteral("SELECT %1, %2, FIRMA FROM KART WHERE USTKODU = :KODU ORDER BY FIRMA, KODU")
                                     .arg(first, second));
    contacts.bind({{QStringLiteral("KODU"), kodu}}).exec();
    while (contacts.next()) {
        const QString name = contacts.value(2).toString();
        for (int column : {0, 1}) {
            const QString address = contacts.value(column).toString();
            if (!address.trimmed().isEmpty())
                list.add(QString(), name, address);
        }
    }
    return list;
}

} // namespace vexa::accounts
