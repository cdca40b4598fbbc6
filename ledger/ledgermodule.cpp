/*
 * Connects the ledger to the rest of the program by filling the parts of the shared registry.
 * registerInto runs through parameters, lookup, card definitions, history kinds, menu, openers,
 * chart upgrade, account links, link cards and voucher sources, and ends with the document number
 * width and a check handed to the treasury. Menu entries and card definitions refer to windows by
 * the text name of an opener, so such a name has to agree with the one registered. Most openers
 * are passed as plain functions; those needing typed arguments are wrapped in lambdas that unpack
 * the call first.
 */
#include "ledger/ledgermodule.h"

#include "core/counters/documentnumberwidths.h"
#include "core/dictionary/definitionforms.h"
#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "framework/definitions/definitioncard.h"
#include "framework/lookups/lookuptables.h"
#include "ledger/bankmovementchecks.h"
#include "ledger/books/tfmhkasadefteri_sorgu.h"
#include "ledger/books/tfmhkebirdefteri_sorgu.h"
#include "ledger/books/tfmhyevmiyedefterisorgu.h"
#include "ledger/books/tfmhyevmiyenover.h"
#include "ledger/chart/accountlinks.h"
#include "ledger/chart/chartupgrade.h"
#include "ledger/chart/tfmhhesplan.h"
#include "ledger/chart/tfmhmasrafmerkezi.h"
#include "ledger/chartlookup.h"
#include "ledger/ledgerchecks.h"
#include "ledger/ledgerparameters.h"
#include "ledger/posting/linkcards.h"
#include "ledger/posting/postingkinds.h"
#include "ledger/posting/tfmhbaglantikodlari.h"
#include "ledger/posting/tfmhentegrasyon.h"
#include "ledger/posting/tfmhentegrebaglantikodlari.h"
#include "ledger/reports/tfmasrafdurumrap.h"
#include "ledger/reports/tfmhentegrefisler.h"
#include "ledger/reports/tfmhhesapozeti.h"
#include "ledger/reports/tfmhmizann.h"
#include "ledger/reports/tfmhmuavindefteri_sorgu.h"
#include "ledger/statements/tfgecmisdonem1.h"
#include "ledger/statements/tfmhmalitablo.h"
#include "ledger/statements/tfmhmalitablolistesi.h"
#include "ledger/statements/tfmhmalirapor.h"
#include "ledger/vouchers/tfmhfisgririsi.h"
#include "ledger/vouchers/vouchersources.h"
#include "schema/upgradesteps.h"
#include "shell/history/historykinds.h"
#include "treasury/cash/cashdesks.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

// The general ledger's windows.
std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    // Static, because the function returns a span over this array, which has to outlive the call.
    // One opener can serve several entries through a fixed argument: "231501" and "231502" both
    // open mhEntegrasyonAc, with nIslem 0 and 8. Those numbers do not follow the menu order, so an
    // entry must keep its own when the list is rearranged.
    static constexpr core::MenuEntry codes[] = {
        opener("2301", "mhFisGirisiAc", Query | Sender),
        opener("2302", "mhHesPlanAc", 0),
        opener("2303", "mhMasrafMerkeziAc", 0),
        opener("230501", "mhMuavinDefteri_SorguAc", 0),
        opener("230502", "mhYevmiyeDefteri_SorguAc", 0),
        opener("230503", "mhKebirDefteri_SorguAc", 0),
        opener("230504", "mhKasaDefteri_SorguAc", 0),
        formClass("230505", "Tftoplufisbasimi"),
        report("230507", "R_MUH_FLST", "M_MUH_FLST"),
        opener("230701", "mhMaliBilancoAc", 0),
        opener("230702", "mhMaliGelirAc", 0),
        opener("230703", "mhMaliSatMalAc", 0),
        opener("230901", "mhMizannAc", 0),
        opener("230902", "mhMasrafDurumRapAc", 0),
        opener("231101", "babsformAc", 0, text("cTur", "BA")),
        opener("231102", "babsformAc", 0, text("cTur", "BS")),
        opener("231301", "mhYevmiyeNo_VerAc", 0),
        opener("231302", "mhGecmisDonem1Ac", Query | Sender),
        opener("231303", "mhEntegreBaglantiKodlariAc", 0),
        formClass("231305", "Tfhesapkodbosliste"),
        opener("231501", "mhEntegrasyonAc", 0, number("nIslem", 0)),
        opener("231502", "mhEntegrasyonAc", 0, number("nIslem", 8)),
        opener("231503", "mhEntegrasyonAc", 0, number("nIslem", 1)),
        opener("231504", "mhEntegrasyonAc", 0, number("nIslem", 2)),
        opener("231505", "mhEntegrasyonAc", 0, number("nIslem", 6)),
        opener("231506", "mhEntegrasyonAc", 0, number("nIslem", 3)),
        opener("231507", "mhEntegrasyonAc", 0, number("nIslem", 4)),
        opener("231508", "mhEntegrasyonAc", 0, number("nIslem", 5)),
        opener("231509", "mhEntegrasyonAc", 0, number("nIslem", 7)),
    };
    return codes;
}

} // namespace

void LedgerModule::registerInto(core::Registry &registry)
{
    parameters::declareLedgerParameters(registry.part<core::ParameterDeclarations>());
    registerBankMovementChecks(registry);
    // The chart of accounts takes the lookup's list code as its selection mode.
    registry.part<framework::LookupTables>().registerLookup(
        QStringLiteral("MHHESAPPLAN"),
        [](core::Session &session, const framework::LookupRequest &request, platform::Database &db) {
            // Only the list code and the search text of the request are used. A list code of "2"
            // thus limits the choice to leaf accounts, and a cancelled window gives an empty
            // result.
            return HesapPlaniListe(session, accountSelection(request.listCode), request.searchText, db);
        });

    core::DefinitionForms &forms = registry.part<core::DefinitionForms>();
    // The opener is named by text here and registered further down, so renaming it means changing
    // both places and the menu entry. FDefDeger is the member of the opening that carries the
    // default value into the card.
    framework::registerDefinitionCard(forms, {.table = u"MHHESAPPLAN"_s, .opener = u"mhHesPlanAc"_s, .defaultParameter = u"FDefDeger"_s});
    framework::registerDefinitionCard(forms,
                                      {.table = u"MHMASRAF"_s, .opener = u"mhMasrafMerkeziAc"_s, .defaultParameter = u"FDefDeger"_s});

    shell::HistoryKinds &history = registry.part<shell::HistoryKinds>();
    // An account is identified by its code, so this kind fills `kodu` and sets the key to Kodu;
    // the voucher kind below is identified by number and fills `fisno` instead.
    history.add({.place = 130,
                 .choice = u"Muh.Hes.Plan"_s,
                 .table = u"MHHESAPPLAN"_s,
                 .islem = u"Muh.Hes.Plan"_s,
                 .kodu = u"HESAPKODU"_s,
                 .objkod = u"1250"_s,
                 .keyColumn = u"HESAPKODU"_s,
                 .key = shell::HistoryKey::Kodu});
    // Unlike the chart's kind, this one also names a detail table, MHFISH_LOG, and leaves `key` at
    // its default.
    history.add({.place = 140,
                 .choice = u"Muh.Fişleri"_s,
                 .table = u"MHFISM"_s,
                 .islem = u"Muh.Fişleri"_s,
                 .fisno = u"FISNO"_s,
                 .objkod = u"1252"_s,
                 .detail = u"MHFISH_LOG"_s,
                 .keyColumn = u"FISNO"_s});
    // The entries hold opener names, not functions, so they can be added before the openers
    // themselves are registered.
    registry.part<core::MenuEntries>().add(menuCodes());
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(u"mhHesPlanAc"_s, &mhHesPlanAc);
    openers.registerOpener(u"mhMasrafMerkeziAc"_s, &mhMasrafMerkeziAc);
    openers.registerOpener(u"mhEntegreBaglantiKodlariAc"_s, &mhEntegreBaglantiKodlariAc);
    openers.registerOpener(u"mhBaglantiKodlariAc"_s, &mhBaglantiKodlariAc);
    openers.registerOpener(u"mhEntegrasyonAc"_s, &mhEntegrasyonAc);
    // Journal numbering and the journal.
    openers.registerOpener(u"mhYevmiyeNo_VerAc"_s, &mhYevmiyeNo_VerAc);
    openers.registerOpener(u"mhYevmiyeDefteri_SorguAc"_s, &mhYevmiyeDefteri_SorguAc);
    // The general-ledger book and the cash book.
    openers.registerOpener(u"mhKebirDefteri_SorguAc"_s, &mhKebirDefteri_SorguAc);
    openers.registerOpener(u"mhKasaDefteri_SorguAc"_s, &mhKasaDefteri_SorguAc);
    // The summaries and the cost-centre report; the source records of a
    // voucher by its source letter and number.
    openers.registerOpener(u"mhHesapOzetiAc"_s, [](const core::OpenerCall &call) {
        core::OpenerArguments a(call);
        mhHesapOzetiAc(call.session, a.checked(a.text(u"cKodu"_s)));
    });
    openers.registerOpener(u"mhMasrafHesapOzetiAc"_s, [](const core::OpenerCall &call) {
        core::OpenerArguments a(call);
        mhMasrafHesapOzetiAc(call.session, a.checked(a.text(u"cKodu"_s)));
    });
    openers.registerOpener(u"mhMasrafDurumRapAc"_s, &mhMasrafDurumRapAc);
    openers.registerOpener(u"mhEntegreFislerAc"_s, [](const core::OpenerCall &call) {
        core::OpenerArguments a(call);
        // The source letter is read in a statement of its own, so that checked wraps the last
        // argument, once both have been read. Inside one call the order would be open, as C++ does
        // not fix the order in which arguments are evaluated.
        const QString kaynak = a.text(u"cKaynak"_s);
        mhEntegreFislerAc(call.session, kaynak, a.checked(a.number<double>(u"nFisNo"_s)));
    });
    // The trial balance and the subsidiary ledger.
    openers.registerOpener(u"mhMizannAc"_s, &mhMizannAc);
    openers.registerOpener(u"mhMuavinDefteri_SorguAc"_s, &mhMuavinDefteri_SorguAc);
    // The statement templates of a kind ("BL", "GL" or "SM") and their editor.
    openers.registerOpener(u"mhMalitabloListesiAc"_s, [](const core::OpenerCall &call) {
        core::OpenerArguments a(call);
        statements::mhMalitabloListesiAc(call.session, a.checked(a.text(u"cFisTuru"_s)));
    });
    openers.registerOpener(u"mhMaliTabloAc"_s, [](const core::OpenerCall &call) {
        core::OpenerArguments a(call);
        // Read ahead of the call for the same reason as the source letter above: checked has to
        // come with the last argument.
        const QString kind = a.text(u"cFisTuru"_s);
        statements::mhMaliTabloAc(call.session, kind, a.checked(a.number<double>(u"nFisNo"_s)));
    });
    // The balance sheet, the income statement and the cost of sales.
    openers.registerOpener(u"mhMaliBilancoAc"_s, &statements::mhMaliBilancoAc);
    openers.registerOpener(u"mhMaliGelirAc"_s, &statements::mhMaliGelirAc);
    openers.registerOpener(u"mhMaliSatMalAc"_s, &statements::mhMaliSatMalAc);
    registerChartUpgrade(registry.part<schema::UpgradeSteps>());
    // The treasury builds before the ledger: the ledger names the treasury's
    // columns that keep an account in the chart.
    AccountLinks &links = registry.part<AccountLinks>();
    const QString bankColumns[] = {u"MUHKODU"_s,   u"MUHKODU52"_s, u"MUHKODU53"_s, u"MUHKODU55"_s,
                                   u"MUHKODU56"_s, u"MUHKODU41"_s, u"MUHKODU92"_s, u"MUHKODU93"_s};
    // Runs parallel to bankColumns: index 0 pairs MUHKODU with place 10, index 6 pairs MUHKODU92
    // with place 160. The last two places jump because 80 to 110 go to the links added below. A
    // new bank column needs an entry in both arrays and a higher loop bound.
    const int bankPlaces[] = {10, 20, 30, 40, 50, 60, 160, 170};
    for (int i = 0; i < 8; ++i)
        links.add({.place = bankPlaces[i], .table = u"BANKA"_s, .column = bankColumns[i], .label = u"BANKA"_s});
    links.add({.place = 80, .table = u"KASAM"_s, .column = u"MUHKODU"_s, .label = u"KASA"_s});
    // Covers the accounts kept in MHENTEGRE, so the links are not confined to the treasury's
    // tables.
    links.add({.place = 90, .table = u"MHENTEGRE"_s, .column = u"HESAPKODU"_s, .label = u"ENTEGRASYON BİLGİLERİ"_s});
    // The statement templates' account rows.
    links.add({.place = 100, .table = u"MHMALIH"_s, .column = u"HESAPKODU1"_s, .label = u"MALİ TABLOLAR"_s});
    // A statement row holds two accounts, so MHMALIH is added twice, one link for each column.
    links.add({.place = 110, .table = u"MHMALIH"_s, .column = u"HESAPKODU2"_s, .label = u"MALİ TABLOLAR"_s});
    // The link codes of the bank modules read the bank card's column of the module.
    LinkCard banks{.table = u"BANKA"_s, .key = u"BKODU"_s};
    for (const char16_t *module : {u"50", u"52", u"53", u"55", u"56", u"41", u"92", u"93"}) {
        // Module "50" uses the columns without a suffix, the others append their own number: "50"
        // gives MUHKODU and MASMERKOD, "52" gives MUHKODU52 and MASMERKOD52. The comparison goes
        // through QStringView to compare the characters; two bare pointers would compare
        // addresses.
        const QString suffix = module == QStringView(u"50") ? QString() : QString::fromUtf16(module);
        banks.columns.append({QString::fromUtf16(module), u"MUHKODU"_s + suffix, u"MASMERKOD"_s + suffix});
    }
    // The card is moved into the registry, so `banks` must not be read after this line.
    registry.part<LinkCards>().add(LinkCardKind::Bank, std::move(banks));
    // A deleted voucher frees the treasury's records posted to it: the bank
    // movements, card slips and cheque and note vouchers.
    for (const PostingKind &kind : postingKinds())
        if (kind.table == u"BANKAH" || kind.table == u"KKM" || kind.table == u"CEKB" || kind.table == u"SENB")
            registry.part<VoucherSources>().add(kind.kaynak, kind.table);
    registerVoucherForms(registry);
    registerPastPeriodForm(registry);

    // Passes the parameter itself, not a value read from it, as no session exists here to read it
    // with.
    registry.part<core::DocumentNumberWidths>().add(u"MHFISM"_s, parameters::VoucherNumberWidth);
    // Gives the treasury's cash desks the ledger's account check as a callback. Notify::Show is
    // fixed here, so a refused account brings the warning of HesapKoduKontrol and the treasury
    // receives just the result; a blank account passes.
    registry.part<treasury::CashDeskLedgerCheck>().lowestLevelAccount = [](core::Session &session, const QString &account) {
        return HesapKoduKontrol(session, account, core::Notify::Show);
    };
}

} // namespace vexa::ledger
