#include "accounts/card/accountcards.h"

#include "accounts/card/accountcode.h"
#include "accounts/card/tfcarikart2.h"
#include "accounts/cardactions/tfbakiyedurum.h"
#include "core/dictionary/definitionforms.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/unavailable/notyetavailable.h"
#include "framework/lookups/lookuptables.h"
#include "shell/admin/coderules.h"

namespace vexa::accounts {

void registerAccountCards(core::Registry &registry)
{
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    // The account card's lists and menu open the forms of later subsystems,
    // which replace these when they register their own.
    for (const char *name : {"gorusmeler2Ac", "tekniktAc", "teklifAc", "firsatAc", "sikayetAc", "siparisAc", "carikartserAc",
                             "IrsAnalizAc", "sormussenAc", "SoruformMAc", "TelefonCevirAc", "google_mapsAc", "WordDokum"}) {
        if (!openers.hasOpener(QLatin1String(name)))
            openers.registerOpener(QLatin1String(name), [](const core::OpenerCall &) { core::notYetAvailable(); });
    }
    openers.registerOpener(QStringLiteral("carikart2Ac"), [](const core::OpenerCall &c) {
        carikart2Ac(c.session, {.cCKP = c.extra(QStringLiteral("cCKP")),
                                .lsorgu = c.lsorgu,
                                .lyeni = c.lyeni,
                                .lCkpFiltre = c.extras.value(QStringLiteral("lCkpFiltre")).toBool(),
                                .csorgu = c.csorgu,
                                .cActivePage = c.cActivePage,
                                .cDefDeger = c.extra(QStringLiteral("cDefDeger")),
                                .cUstKodu = c.extra(QStringLiteral("cUstKodu")),
                                .SenderForm = c.sender});
    });
    registry.part<framework::LookupTables>().registerBalanceWindow(
        QStringLiteral("KART"), [](core::Session &session, const QString &, const platform::QueryDataset &rows) {
            BakiyeDurumAc(session, rows);
        });
    registry.part<core::DefinitionForms>().registerOpener(QStringLiteral("KARTYETKILI"), [](const core::DefinitionFormRequest &r) {
        carikart2Ac(r.session, {.cCKP = QStringLiteral("Y"),
                                .lyeni = true,
                                .cDefDeger = r.defaultValues.value(0),
                                .cUstKodu = r.defaultValues.value(1),
                                .SenderForm = r.sender});
    });
    // A renamed account code keeps the card's rule for a new one.
    registry.part<shell::CodeRules>().registerRule(QStringLiteral("KART"), accountCodeRefusal);
}

} // namespace vexa::accounts
