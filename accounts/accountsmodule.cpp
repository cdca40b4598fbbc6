#include "accounts/accountsmodule.h"

#include "accounts/accountsparameters.h"
#include "accounts/balances/balancelists.h"
#include "accounts/balances/balancewords.h"
#include "accounts/card/accountcards.h"
#include "accounts/cardlinks/cardlinks.h"
#include "accounts/collections/collectionopeners.h"
#include "accounts/duecalculator/tfvadehesap.h"
#include "accounts/movementlist/carikart2_carihar2ac.h"
#include "accounts/movementreport/tfsorchareket.h"
#include "accounts/movements/cariharac.h"
#include "accounts/repchange/tfcarikart_temdeg.h"
#include "accounts/statement/sorcekstreac.h"
#include "accounts/voucher/caritopluhareketac.h"
#include "core/registry/registry.h"
#include "framework/lookups/lookupexitcheck.h"

namespace vexa::accounts {

void AccountsModule::registerInto(core::Registry &registry)
{
    parameters::declareAccountsParameters(registry.part<core::ParameterDeclarations>());
    // A lookup edit's missing contact or address lives under the account of the edit's record.
    framework::LookupExitRules &exits = registry.part<framework::LookupExitRules>();
    const framework::LookupExitRules::Defaults underAccount =
        framework::codeWithRecordField(QStringLiteral("KODU"), QStringLiteral("Cari kodu girilmemiş"));
    exits.registerDefaults(QStringLiteral("KARTYETKILI"), underAccount);
    exits.registerDefaults(QStringLiteral("KARTADRES"), underAccount);

    registerAccountCards(registry);
    registerCardLinks(registry);
    registerMovementForm(registry);
    registerAccountStatement(registry);
    registerVoucherForm(registry);
    registerMovementList(registry);
    registerMovementReport(registry);
    registerRepresentativeChange(registry);
    registerBalanceLists(registry);
    registerBalanceWords(registry);
    registerDueCalculator(registry);
    registerCollections(registry);
}

} // namespace vexa::accounts
