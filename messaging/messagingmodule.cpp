#include "messaging/messagingmodule.h"

#include "messaging/sms/smsregistration.h"
#include "messaging/tfmailaccount.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"

namespace vexa::messaging {

void MessagingModule::registerInto(core::Registry &registry)
{
    // Extras: "FcUser", the owner of a new account, and "cModul", the user card's module right.
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("mailaccountAc"), [](const core::OpenerCall &call) {
        mailaccountAc(call.session, call.lyeni, call.extra(QStringLiteral("FcUser")), call.csorgu, call.cActivePage,
                      call.extra(QStringLiteral("cModul")), call.sender);
    });
    registerSms(registry);
}

} // namespace vexa::messaging
