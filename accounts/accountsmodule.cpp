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
#include "accounts/movements/bankaccountrows.h"
#include "accounts/movements/cariharac.h"
#include "accounts/posting/accountpostingsources.h"
#include "accounts/repchange/tfcarikart_temdeg.h"
#include "accounts/statement/sorcekstreac.h"
#include "accounts/voucher/caritopluhareketac.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "framework/lookups/lookupexitcheck.h"
#include "ledger/chart/accountlinks.h"
#include "ledger/posting/linkcards.h"
#include "ledger/vouchers/vouchersources.h"

namespace vexa::accounts {

namespace {

// The accounts' windows and reports, wherever the menu lists them.
std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    static constexpr core::MenuEntry codes[] = {
        opener("0201", "carikart2Ac", Query | Sender, text("cCKP", "K"), flag("lCkpFiltre")),
        opener("0202", "carikart2Ac", Query | Sender, text("cCKP", "P"), flag("lCkpFiltre")),
        opener("0203", "carikart2Ac", Query | Sender, text("cCKP", "B"), flag("lCkpFiltre")),
        opener("0204", "carikart2Ac", Query | Sender, text("cCKP", "T"), flag("lCkpFiltre")),
        opener("0205", "carikart2Ac", Query | Sender, text("cCKP", "E"), flag("lCkpFiltre")),
        opener("0206", "carikart2Ac", Query | Sender, text("cCKP", "F"), flag("lCkpFiltre")),
        opener("0207", "carikart2Ac", Query | Sender, text("cCKP", "Y"), flag("lCkpFiltre")),
        report("020801", "R_CARI_KARTLIS", "M_CARI_KARTLIS"),
        report("020802", "R_CARI_KONTROL", "M_CARI_KONTROL"),
        report("020803", "R_PZR_KARTLIS2", "M_PZR_KARTLIS2"),
        report("020804", "R_CARI_BAYILIS", "M_CARI_BAYILIS"),
        report("020805", "R_CARI_ADRLIS", "M_CARI_ADRLIS"),
        report("020807", "R_PZR_KISILER", "M_PZR_KISILER"),
        opener("020808", "KartYetkili_Ogun_ListAc", 0),

        // The authorised services' and the competitors' accounts, the turnover ranking
        opener("0501", "carikart2Ac", Query | Sender, text("cCKP", "S"), flag("lCkpFiltre")),
        opener("111404", "caricirosiraAc", 0),
        opener("181401", "carikart2Ac", Query | Sender, text("cCKP", "R"), flag("lCkpFiltre")),

        // The vouchers, movements, statements and balances of the finance menu
        opener("200101", "caritopluhareketAc", Query | Sender),
        opener("200102", "cariharAc", Query | Sender, text("cObjKod", "0061"), text("cModul", "M_CARI_HAREKET")),
        opener("201301", "sorcekstreAc", 0),
        opener("201302", "cari_tah_sorAc", 0, text("cLisTur", "T")),
        opener("201303", "cari_tah_sorAc", 0, text("cLisTur", "O")),
        opener("201304", "sorcbakiyelstAc", 0),
        formClass("201305", "Tfsorcbakiye"),
        formClass("201306", "Tfsorchareket"),
        report("201307", "R_CARI_HAREKET_MRS", "M_CARI_HAREKET_MRS"),

        // The discount rates, the due-date calculator and the change of representative
        opener("331708", "kartiskAc", 0),
        opener("331709", "kartiskvAc", 0),
        formClass("3408", "Tfvadehesap"),
        formClass("3413", "Tfcarikart_temdeg"),
    };
    return codes;
}

} // namespace

void AccountsModule::registerInto(core::Registry &registry)
{
    parameters::declareAccountsParameters(registry.part<core::ParameterDeclarations>());
    // A deleted ledger voucher of the account movements frees them for posting again.
    registry.part<ledger::VoucherSources>().add(QStringLiteral("C"), QStringLiteral("CARIHAR"));
    registerAccountPosting(registry);
    // A lookup edit's missing contact or address lives under the account of the edit's record.
    framework::LookupExitRules &exits = registry.part<framework::LookupExitRules>();
    const framework::LookupExitRules::Defaults underAccount =
        framework::codeWithRecordField(QStringLiteral("KODU"), QStringLiteral("Cari kodu girilmemiş"));
    exits.registerDefaults(QStringLiteral("KARTYETKILI"), underAccount);
    exits.registerDefaults(QStringLiteral("KARTADRES"), underAccount);

    registerAccountCards(registry);
    registerCardLinks(registry);
    registerMovementForm(registry);
    registerTreasuryAccountRows(registry);
    registerAccountStatement(registry);
    registerVoucherForm(registry);
    registerMovementList(registry);
    registerMovementReport(registry);
    registerRepresentativeChange(registry);
    registerBalanceLists(registry);
    registerBalanceWords(registry);
    registerDueCalculator(registry);
    registerCollections(registry);
    registry.part<core::MenuEntries>().add(menuCodes());
    // An account card's ledger account stays in the chart while the card names it.
    registry.part<ledger::AccountLinks>().add(
        {.place = 70, .table = QStringLiteral("KART"), .column = QStringLiteral("MUHKODU"), .label = QStringLiteral("CARI KART")});
    // The ledger's posting takes an account's own ledger account and cost
    // centre before its link codes, and its group for them.
    registry.part<ledger::LinkCards>().add(ledger::LinkCardKind::Account,
                                           {.table = QStringLiteral("KART"),
                                            .key = QStringLiteral("KODU"),
                                            .group = QStringLiteral("GRKOD"),
                                            .groupList = QStringLiteral("CKARTGRUP"),
                                            .title = QStringLiteral("FIRMA"),
                                            .columns = {{{}, QStringLiteral("MUHKODU"), QStringLiteral("MASMERKOD")}}});
}

} // namespace vexa::accounts
