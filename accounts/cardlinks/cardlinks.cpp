#include "accounts/cardlinks/cardlinks.h"

#include "accounts/cardlinks/discountrates.h"
#include "accounts/cardlinks/tfcarikartrl.h"
#include "accounts/cardlinks/tfgorusmekisit.h"
#include "accounts/cardlinks/tfkarttelefon.h"
#include "core/dictionary/definitionforms.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/definitions/definitioncard.h"

using namespace Qt::StringLiterals;

namespace vexa::accounts {

void registerCardLinks(core::Registry &registry)
{
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    const QString module = QStringLiteral("cModul");
    openers.registerOpener(QStringLiteral("karttelefonAc"), [module](const core::OpenerCall &c) {
        karttelefonAc(c.session, c.lsorgu, c.lyeni, c.csorgu, c.extra(QStringLiteral("cKodu")), c.extra(module),
                      c.extras.value(QStringLiteral("nActivePage")).toInt(), c.sender);
    });
    openers.registerOpener(QStringLiteral("gorusmekisitAc"), [module](const core::OpenerCall &c) {
        gorusmekisitAc(c.session, c.lsorgu, c.lyeni, c.csorgu, c.extra(QStringLiteral("cKodu")), c.cActivePage,
                       c.extra(module), c.sender);
    });
    openers.registerOpener(QStringLiteral("carikartRLAc"), [module](const core::OpenerCall &c) {
        carikartRLAc(c.session, c.lyeni, c.csorgu, c.cActivePage, c.extra(QStringLiteral("DefDeger")), c.extra(module),
                     c.sender);
    });
    openers.registerOpener(QStringLiteral("kartiskAc"), [](const core::OpenerCall &c) {
        kartiskAc(c.session, c.lsorgu, c.lyeni, c.csorgu, c.extra(QStringLiteral("cDefDeger")));
    });
    openers.registerOpener(QStringLiteral("kartiskvAc"), [](const core::OpenerCall &c) {
        kartiskvAc(c.session, c.lsorgu, c.lyeni, c.csorgu, c.extra(QStringLiteral("cDefDeger")));
    });
    // The card's discount code names a row of the discount-rate card.
    framework::registerDefinitionCard(registry.part<core::DefinitionForms>(),
                                      {.table = u"KARTISK"_s,
                                       .opener = u"kartiskAc"_s,
                                       .defaultParameter = u"cDefDeger"_s});
}

} // namespace vexa::accounts
