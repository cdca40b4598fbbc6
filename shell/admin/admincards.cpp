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
    openers.registerOpener(QStringLiteral("parl2Ac"), &parl2Ac);
    openers.registerOpener(QStringLiteral("yetkihakAc"), &yetkihakAc);
    openers.registerOpener(QStringLiteral("kullanAc"), &kullanAc);
    // The user card's editors of its code lists.
    const auto codeList = [&openers](const char *name, UserCodeKind list) {
        openers.registerOpener(QLatin1String(name), [list](const core::OpenerCall &call) {
            kullanhAc(call.session, list, UserCodeOpening::fromCall(call));
        });
    };
    codeList("kullanhAc", UserCodeKind::AuthorisationCodes);
    codeList("kullanhkAc", UserCodeKind::CashDesks);
    codeList("kullanhdAc", UserCodeKind::Warehouses);
    codeList("kullanhrAc", UserCodeKind::Shelves);
    openers.registerOpener(QStringLiteral("kullan_grupAc"), &kullan_grupAc);
    registerCodeAdministration(registry);
}

} // namespace vexa::shell
