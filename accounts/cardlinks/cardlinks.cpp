/*
 * Connects opener names to the functions that open the forms linked to an account card, and
 * declares the discount-code table as a definition card. It only stores registrations; no form is
 * opened here.
 */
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
    openers.registerOpener(QStringLiteral("karttelefonAc"), &karttelefonAc);
    openers.registerOpener(QStringLiteral("gorusmekisitAc"), &gorusmekisitAc);
    openers.registerOpener(QStringLiteral("carikartRLAc"), &carikartRLAc);
    // This name is repeated as .opener below, and cDefDeger there is the extra that
    // DiscountRateOpening::fromCall reads; a change to one has to reach the other.
    openers.registerOpener(QStringLiteral("kartiskAc"), &kartiskAc);
    openers.registerOpener(QStringLiteral("kartiskvAc"), &kartiskvAc);
    // The card's discount code names a row of the discount-rate card.
    framework::registerDefinitionCard(registry.part<core::DefinitionForms>(),
                                      {.table = u"KARTISK"_s,
                                       .opener = u"kartiskAc"_s,
                                       .defaultParameter = u"cDefDeger"_s});
}

} // namespace vexa::accounts
