/*
 * Records an activity whose kind the user picks from a list. recordFaxActivity fills in the
 * account, the quotation and the configured fax values and passes them to recordChosenActivity,
 * which checks, asks and writes.
 */
#include "accounts/cardactions/faxactivity.h"

#include "accounts/accountsmessages.h"
#include "accounts/accountsparameters.h"
#include "core/messages/messageservice.h"
#include "framework/lookups/listedensec.h"
#include "messaging/activityrecord.h"

namespace vexa::accounts {

// Takes the activity by value, so the trimmed fields go into the written row and leave the
// caller's copy alone.
double recordChosenActivity(core::Session &session, messaging::ActivityRecord activity)
{
    activity.HANGI_YOLLA = activity.HANGI_YOLLA.trimmed();
    activity.ISLAH = activity.ISLAH.trimmed();
    // Checked before the list opens, so the user is not asked to pick for a row that would then be
    // refused.
    if (activity.HANGI_YOLLA.isEmpty() || activity.ISLAH.isEmpty()) {
        core::UyariGoster(messages::CheckActivityParameters);
        return 0;
    }
    framework::LookupRequest request;
    request.table = QStringLiteral("OKOD");
    request.filter = QStringLiteral("FALAN='AKTIVITE'");
    request.order = QStringLiteral("OKOD");
    request.keyField = QStringLiteral("OKOD");
    const framework::LookupResult chosen = framework::ListedenSec(session, request);
    // No choice or a blank code ends here without a message.
    if (!chosen || chosen->value(0).trimmed().isEmpty())
        return 0;
    activity.AKTIVITE = chosen->value(0);
    return messaging::writeActivity(session, activity);
}

double recordFaxActivity(core::Session &session, const QString &kodu, double teklifNo)
{
    messaging::ActivityRecord activity;
    activity.KODU = kodu;
    activity.ISLAH = parameters::FaxActivityState.read(session);
    activity.HANGI_YOLLA = parameters::FaxActivityChannel.read(session);
    activity.TEKLIFNO = teklifNo;
    return recordChosenActivity(session, activity);
}

} // namespace vexa::accounts
