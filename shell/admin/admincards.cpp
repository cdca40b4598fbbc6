#include "shell/admin/admincards.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "shell/admin/codeadministration.h"
#include "shell/admin/tfkullan.h"
#include "shell/admin/tfkullanh.h"
#include "shell/admin/tfparl2.h"
#include "shell/admin/tfyetkihak.h"
#include "shell/backup/backupregistration.h"
#include "shell/cardindex/tfkartoteks.h"
#include "shell/history/tfloglist.h"

namespace vexa::shell {

void AdminCards::registerInto(core::Registry &registry)
{
    registerBackups(registry);
    registerHistoryList(registry);
    registerCardIndex(registry);
    auto &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(QStringLiteral("parl2Ac"), [](const core::OpenerCall &call) { parl2Ac(call.session); });
    openers.registerOpener(QStringLiteral("yetkihakAc"), [](const core::OpenerCall &call) { yetkihakAc(call.session); });
    openers.registerOpener(QStringLiteral("kullanAc"),
                           [](const core::OpenerCall &call) { kullanAc(call.session, call.extra(QStringLiteral("cKultip"))); });
    // The user card's editors take "cUser" (or "cKno" and "cGrupKod") and the card's "cmodul".
    const auto codeList = [&openers](const char *name, UserCodeKind list) {
        openers.registerOpener(QLatin1String(name), [list](const core::OpenerCall &call) {
            kullanhAc(call.session, list, call.lyeni, call.csorgu, call.cActivePage, call.extra(QStringLiteral("cUser")),
                      call.extra(QStringLiteral("cmodul")), call.sender);
        });
    };
    codeList("kullanhAc", UserCodeKind::AuthorisationCodes);
    codeList("kullanhkAc", UserCodeKind::CashDesks);
    codeList("kullanhdAc", UserCodeKind::Warehouses);
    codeList("kullanhrAc", UserCodeKind::Shelves);
    openers.registerOpener(QStringLiteral("kullan_grupAc"), [](const core::OpenerCall &call) {
        kullan_grupAc(call.session, call.lyeni, call.csorgu, call.cActivePage, call.extra(QStringLiteral("cKno")),
                      call.extra(QStringLiteral("cGrupKod")), call.extra(QStringLiteral("cmodul")), call.sender);
    });
    registerCodeAdministration(registry);
}

} // namespace vexa::shell
