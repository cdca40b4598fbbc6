/*
 * Registers the messaging layer's contributions with the application registry. registerInto takes
 * one registry part after another and hands over the parameters, the mail-account opener, the
 * change-history entries, the document settings of one form class and the menu codes. The SMS
 * registrations are left to registerSms, which gets the whole registry instead of a part. The menu
 * table and the history entries are plain data supplied by two local functions.
 */
#include "messaging/messagingmodule.h"

#include "messaging/messagingparameters.h"
#include "messaging/sms/smsregistration.h"
#include "messaging/tfmailaccount.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "framework/documents/documentsenderkinds.h"
#include "shell/history/historykinds.h"

using namespace Qt::StringLiterals;

namespace vexa::messaging {

namespace {

// Messages, tasks, reminders and cargo, and the SMS accounts.
std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    // Static storage keeps the array alive after the return: the span handed back only points into
    // it and owns nothing.
    static constexpr core::MenuEntry codes[] = {
        opener("3201", "MailCenterAc", 0),
        opener("3202", "sendsmsAc", Sender, oneEmptyEntry("aKodlar"), oneEmptyEntry("aAdlar"),
               oneEmptyEntry("aTelefonlar"), text("cKartTipi", "K")),
        formClass("3206", "Tfmsgekr"),
        opener("3208", "istakip_takvimAc", 0),
        opener("3209", "animsatici_2Ac", Sender, workingDate("dTarih")),
        opener("3210", "animsatici_takipAc", 0),
        opener("3211", "istakipAc", Sender),
        opener("3212", "istakip2Ac", 0),
        opener("3213", "istakiptelAc", Query | Sender),
        opener("3214", "istakiptel22Ac", 0),
        opener("3218", "kargoAc", Query),
        formClass("322001", "Tfsmssor"),
        report("322003", "R_ISTAKIP_RAP", "M_ISTAKIP_RAP"),
        report("322004", "R_ILET_MSGRAP", "M_ILET_MSGRAP"),
        report("322005", "R_KARGO_MRS", "M_KARGO_MRS"),
        opener("331717", "smshesapAc", 0),
    };
    return codes;
}

/// The activities, cargo records and messages of the change-history list.
void registerMessagingHistory(shell::HistoryKinds &kinds)
{
    // GORUSNO is named twice, as fisno and as keyColumn; the two entries below pair theirs the
    // same way. The places go up in tens (180, 190, 200).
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
    // Unlike the two entries above, this one leaves kodu unset and names MSGTXT as gacik instead.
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
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("mailaccountAc"), &mailaccountAc);
    registerSms(registry);
    registerMessagingHistory(registry.part<shell::HistoryKinds>());
    // Looked up by the form class name, so the string has to match that class; GORUSNO is also the
    // key of the activity entry in the history list.
    registry.part<framework::DocumentSenderKinds>().registerKind(
        u"Tfgorusmeler2"_s, {.keyColumn = u"GORUSNO"_s, .word = framework::TemplateName::ofFile(u"SantiyeMaster.doc"_s)});
    registry.part<core::MenuEntries>().add(menuCodes());
}

} // namespace vexa::messaging
