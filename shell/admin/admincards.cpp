/*
 * Makes the administrator's windows reachable by name and by menu code. registerInto first lets
 * the backups, the history list and the card index register themselves, then ties opener names to
 * functions, and adds the menu entries last. The menu refers to a window by its opener or class
 * name, so a name in the table must be spelled as it is registered.
 */
#include "shell/admin/admincards.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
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

namespace {

// The shell's own windows under "Sistem" and "Araçlar", with the general
// tools still to come (the working calendar, the year-end transfer, the
// imports); the list and form designs are the printing module's.
std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    // Codes 3308 and 3309 use the same opener, kullanAc; cKultip, G or K, tells the two apart. The
    // array is static because the returned span only points at it.
    static constexpr core::MenuEntry codes[] = {
        opener("3303", "parl2Ac", 0),
        formClass("3304", "Tfyokodm"),
        opener("3308", "kullanAc", 0, text("cKultip", "G")),
        opener("3309", "kullanAc", 0, text("cKultip", "K")),
        opener("3310", "yetkihakAc", 0),
        formClass("3314", "Tfgunhes"),
        opener("3315", "SanalAlanAc", Query | Sender),
        formClass("3407", "Tfkartoteks"),
        formClass("3411", "Tfkodaktarm", Modal),
        opener("3415", "backupdbAc", 0),
        formClass("3416", "Tfdevir", Modal),
        opener("3419", "LogListAc", 0),
        formClass("3426", "Tfdiger", Modal),
    };
    return codes;
}

} // namespace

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
        // The list kind is copied into the callback, which lives on after registerInto returns;
        // each call then builds its UserCodeOpening from its own arguments.
        openers.registerOpener(QLatin1String(name), [list](const core::OpenerCall &call) {
            kullanhAc(call.session, list, UserCodeOpening::fromCall(call));
        });
    };
    // The four names lead to one function, kullanhAc, and differ only in the kind of list.
    codeList("kullanhAc", UserCodeKind::AuthorisationCodes);
    codeList("kullanhkAc", UserCodeKind::CashDesks);
    codeList("kullanhdAc", UserCodeKind::Warehouses);
    codeList("kullanhrAc", UserCodeKind::Shelves);
    openers.registerOpener(QStringLiteral("kullan_grupAc"), &kullan_grupAc);
    registerCodeAdministration(registry);
    registry.part<core::MenuEntries>().add(menuCodes());
}

} // namespace vexa::shell
