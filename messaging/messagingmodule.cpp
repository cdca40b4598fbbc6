#include "messaging/messagingmodule.h"

#include "messaging/messagingparameters.h"
#include "messaging/sms/smsregistration.h"
#include "messaging/tfmailaccount.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/documents/documentsenderkinds.h"
#include "shell/history/historykinds.h"

using namespace Qt::StringLiterals;

namespace vexa::messaging {

namespace {

/// The activities, cargo records and messages of the change-history list.
void registerMessagingHistory(shell::HistoryKinds &kinds)
{
    kinds.add({.place = 180,
               .choice = u"Aktivite"_s,
               .table = u"GORUSMELER"_s,
               .islem = u"Aktivite"_s,
               .fisno = u"GORUSNO"_s,
               .kodu = u"KODU"_s,
               .objkod = u"0082"_s,
               .keyColumn = u"GORUSNO"_s});
    kinds.add({.place = 190,
               .choice = u"Kargo Bilgileri"_s,
               .table = u"KARGO"_s,
               .islem = u"Kargo"_s,
               .fisno = u"REFNO"_s,
               .kodu = u"KODU"_s,
               .objkod = u"0986"_s,
               .keyColumn = u"REFNO"_s});
    kinds.add({.place = 200,
               .choice = u"Mesajlar"_s,
               .table = u"YMSGSRV"_s,
               .islem = u"Mesaj"_s,
               .fisno = u"MSGID"_s,
               .gacik = u"MSGTXT"_s,
               .objkod = u"0985"_s,
               .keyColumn = u"MSGID"_s});
}

} // namespace

void MessagingModule::registerInto(core::Registry &registry)
{
    parameters::declareMessagingParameters(registry.part<core::ParameterDeclarations>());
    // Extras: "FcUser", the owner of a new account, and "cModul", the user card's module right.
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("mailaccountAc"), [](const core::OpenerCall &call) {
        mailaccountAc(call.session, call.lyeni, call.extra(QStringLiteral("FcUser")), call.csorgu, call.cActivePage,
                      call.extra(QStringLiteral("cModul")), call.sender);
    });
    registerSms(registry);
    registerMessagingHistory(registry.part<shell::HistoryKinds>());
    registry.part<framework::DocumentSenderKinds>().registerKind(
        u"Tfgorusmeler2"_s, {.keyColumn = u"GORUSNO"_s, .word = framework::TemplateName::ofFile(u"SantiyeMaster.doc"_s)});
}

} // namespace vexa::messaging
