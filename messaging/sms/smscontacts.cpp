/*
 * Looks up a message recipient by code, either in the KART table or through the reader registered
 * in PersonnelContacts, and returns both in the same form, marked with their kind.
 */
#include "messaging/sms/smscontacts.h"

#include "messaging/sms/personnelcontacts.h"

#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/db/query.h"

namespace vexa::messaging {

std::optional<SmsRecipient> accountRecipient(core::Session &session, const QString &code)
{
    platform::Query q(session.DBConn, QStringLiteral("SELECT FIRMA, CEPTEL FROM KART WHERE KODU = :KODU"));
    q.bind(QStringLiteral("KODU"), code).exec();
    if (!q.next())
        return std::nullopt;
    return SmsRecipient{code, q.text(QStringLiteral("FIRMA")), q.text(QStringLiteral("CEPTEL")), RecipientKind::Account};
}

std::optional<SmsRecipient> personnelRecipient(core::Session &session, const QString &code)
{
    // Without a registered reader find() gives none, so the caller cannot tell that case from an
    // unknown code.
    const std::optional<PersonnelContact> person = session.registry().part<PersonnelContacts>().find(session, code);
    if (!person)
        return std::nullopt;
    return SmsRecipient{code, person->name, person->mobile, RecipientKind::Personnel};
}

} // namespace vexa::messaging
