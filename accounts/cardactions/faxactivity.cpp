#include "accounts/cardactions/faxactivity.h"

#include "accounts/accountsmessages.h"
#include "accounts/accountsparameters.h"
#include "core/messages/messageservice.h"
#include "framework/lookups/listedensec.h"
#include "messaging/activityrecord.h"

namespace vexa::accounts {

double recordFaxActivity(core::Session &session, const QString &kodu, double teklifNo)
{
    const QString cFaxIrtibat = parameters::FaxActivityChannel.read(session);
    const QString cFaxIslah = parameters::FaxActivityState.read(session);
    if (cFaxIrtibat.isEmpty() || cFaxIslah.isEmpty()) {
        core::UyariGoster(messages::CheckActivityParameters);
        return 0;
    }
    framework::LookupRequest request;
    request.table = QStringLiteral("OKOD");
    request.filter = QStringLiteral("FALAN='AKTIVITE'");
    request.order = QStringLiteral("OKOD");
    request.keyField = QStringLiteral("OKOD");
    const framework::LookupResult chosen = framework::ListedenSec(session, request);
    if (!chosen || chosen->value(0).trimmed().isEmpty())
        return 0;

    messaging::ActivityRecord activity;
    activity.KODU = kodu;
    activity.ISLAH = cFaxIslah;
    activity.AKTIVITE = chosen->value(0);
    activity.HANGI_YOLLA = cFaxIrtibat;
    activity.TEKLIFNO = teklifNo;
    return messaging::writeActivity(session, activity);
}

} // namespace vexa::accounts
