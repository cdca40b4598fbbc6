/*
 * Connects the treasury's windows, rate functions and record kinds to the rest of the program
 * through the registry. registerInto is the single entry point; it fetches each shared part by its
 * type and adds to it directly or through a helper. A menu code leads to an opener name in the
 * menu table, and that name leads to a function registered with FormOpeners, so the two sides are
 * joined only by equal strings. The functions added as openers, menu actions and the start-up job
 * are stored here and run later.
 */
#include "treasury/treasurymodule.h"

#include "core/connection/sqlfunctions.h"
#include "core/dictionary/definitionforms.h"
#include "core/openers/formopeners.h"
#include "core/openers/plainopening.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "framework/definitions/definitioncard.h"
#include "printing/formprint/formprintdata.h"
#include "shell/dispatcher/menuactions.h"
#include "shell/history/historykinds.h"
#include "shell/startup/startupjobs.h"
#include "treasury/bank/bnkh01ac.h"
#include "treasury/bank/tfbanka.h"
#include "treasury/bank/tfbankaekstre.h"
#include "treasury/bank/tfbankaharaketfisi.h"
#include "treasury/cards/tfkredik.h"
#include "treasury/cash/tfkasah01.h"
#include "treasury/cash/tfkasah02.h"
#include "treasury/cash/tfkasam.h"
#include "treasury/cheques/tfcekkart.h"
#include "treasury/cheques/tfcekmkart.h"
#include "treasury/cheques/tfportfoliovoucher.h"
#include "treasury/expenses/expensecards.h"
#include "treasury/expenses/tfmasrafgiris.h"
#include "treasury/rates/paracevir.h"
#include "treasury/rates/rates.h"
#include "treasury/rates/ratedownload.h"
#include "treasury/rates/ratewords.h"
#include "treasury/rates/tfkur.h"
#include "treasury/rates/tfkurr.h"
#include "treasury/treasuryparameters.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

// The banks, cash, cheques, notes, payment plans, cash flow and expenses.
std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    // Several codes share one opener and differ only in the fixed argument: 200203, 200303 and
    // 200403 all name bankaAc, with cBK as B, K and R. For cekAc and senAc the argument is
    // cIslemTur, which cannot be computed from the code: 20060409 passes 63, 20060410 passes 68
    // and 20060501 goes back to 64. The two groups use the same values except 69, which only the
    // senAc row 20070503 passes. Report rows carry a pair of names and the formClass row a class
    // name instead of an opener.
    static constexpr core::MenuEntry codes[] = {
        opener("200201", "banka_haraketfisiAc", Query | Sender),
        opener("200202", "bnkh01Ac", 0),
        opener("200203", "bankaAc", Query, text("cBK", "B")),
        opener("200301", "kredikAc", Query),
        opener("200302", "bnkh01Ac", 0, flag("lKK")),
        opener("200303", "bankaAc", Query, text("cBK", "K")),
        opener("200401", "krediAc", Query),
        opener("200402", "KrediTakibiAc", 0),
        opener("200403", "bankaAc", Query, text("cBK", "R")),
        opener("200501", "kasah01Ac", Query),
        opener("200502", "kasah02Ac", 0),
        opener("200503", "kasamAc", 0),
        opener("200504", "masrafmerAc", 0),
        opener("200601", "cekAc", New, text("cIslemTur", "51")),
        opener("200602", "cekAc", New, text("cIslemTur", "52")),
        opener("200603", "cekAc", New, text("cIslemTur", "53")),
        opener("20060401", "cekAc", New, text("cIslemTur", "55")),
        opener("20060402", "cekAc", New, text("cIslemTur", "56")),
        opener("20060403", "cekAc", New, text("cIslemTur", "57")),
        opener("20060404", "cekAc", New, text("cIslemTur", "58")),
        opener("20060405", "cekAc", New, text("cIslemTur", "59")),
        opener("20060406", "cekAc", New, text("cIslemTur", "60")),
        opener("20060407", "cekAc", New, text("cIslemTur", "61")),
        opener("20060408", "cekAc", New, text("cIslemTur", "62")),
        opener("20060409", "cekAc", New, text("cIslemTur", "63")),
        opener("20060410", "cekAc", New, text("cIslemTur", "68")),
        opener("20060501", "cekAc", New, text("cIslemTur", "64")),
        opener("20060502", "cekAc", New, text("cIslemTur", "65")),
        opener("200606", "cekAc", 0),
        opener("200608", "cekkartAc", Sender, text("cGelYer", "T")),
        opener("200701", "senAc", New, text("cIslemTur", "51")),
        opener("200702", "senAc", New, text("cIslemTur", "52")),
        opener("200703", "senAc", New, text("cIslemTur", "53")),
        opener("20070401", "senAc", New, text("cIslemTur", "55")),
        opener("20070402", "senAc", New, text("cIslemTur", "56")),
        opener("20070403", "senAc", New, text("cIslemTur", "57")),
        opener("20070404", "senAc", New, text("cIslemTur", "58")),
        opener("20070405", "senAc", New, text("cIslemTur", "59")),
        opener("20070406", "senAc", New, text("cIslemTur", "60")),
        opener("20070407", "senAc", New, text("cIslemTur", "61")),
        opener("20070408", "senAc", New, text("cIslemTur", "62")),
        opener("20070409", "senAc", New, text("cIslemTur", "63")),
        opener("20070410", "senAc", New, text("cIslemTur", "68")),
        opener("20070501", "senAc", New, text("cIslemTur", "64")),
        opener("20070502", "senAc", New, text("cIslemTur", "65")),
        opener("20070503", "senAc", New, text("cIslemTur", "69")),
        opener("200706", "senAc", 0),
        opener("200708", "senkartAc", Sender, text("cGelYer", "T")),
        opener("200901", "odemepln2ListAc", 0),
        opener("200902", "odemepln2Ac", Query, workingDate("dTarih"), workingDate("dVade")),
        opener("201001", "NakitAkisLstAc", 0),
        opener("201003", "tahminigelirgiderAc", Query, text("cBA", "A")),
        opener("201004", "tahminigelirgiderAc", Query, text("cBA", "B")),
        opener("201101", "MasrafYonetimAc", 0),
        opener("201102", "MasrafAvansAc", Query | Sender),
        report("201104", "R_MASRAF_LISTE", "M_MASRAF_LISTE"),
        report("201105", "R_MASAVANS_LISTE", "M_MASAVANS_LISTE"),
        formClass("201401", "Tfsorgkasa"),
        report("201403", "R_KASA_HAREKET_MRS", "M_KASA_HAREKET_MRS"),
        opener("201405", "masrafbaksorAc", 0, text("cTur", "Bakiye")),
        opener("201406", "masrafbaksorAc", 0, text("cTur", "AylikBakiye")),
        opener("201407", "masrafbaksorAc", 0, text("cTur", "AylikGrafik")),
        opener("201408", "MasrafDetSorAc", 0),
        report("201501", "R_BNK_HAREKET_MRS", "M_BNK_HAREKET_MRS"),
        report("201502", "R_KREDI_HAREKET_MRS", "M_KREDI_HAREKET_MRS"),
        opener("201601", "sormuscekAc", 0),
        opener("201602", "sormusceklstAc", 0),
        opener("201701", "sormussenAc", 0),
        opener("201702", "sormussenlstAc", 0),
        opener("201703", "sormussenbakAc", 0),
        opener("201704", "sormussenoztAc", 0),
    };
    // The returned span only points at the array. The array is static, so the span stays valid
    // after the return; with an ordinary local array it would dangle.
    return codes;
}

/// The cards a missing cash-expense or bank code opens.
void registerTreasuryCards(core::DefinitionForms &forms)
{
    // FDefDeger must be spelled exactly as TreasuryCardOpening::fromCall reads it, since that is
    // how the code reaches the new record of the masrafmerAc and kasamAc cards.
    framework::registerDefinitionCard(forms, {.table = u"KASAMASRAF"_s, .opener = u"masrafmerAc"_s, .defaultParameter = u"FDefDeger"_s});
    framework::registerDefinitionCard(forms, {.table = u"KASAM"_s, .opener = u"kasamAc"_s, .defaultParameter = u"FDefDeger"_s});
    // bankaAc serves more than one kind of card, so the table alone does not settle which one
    // opens. Fixing cBK to B gives the same card kind as menu code 200203, not the K of 200303 or
    // the R of 200403.
    framework::registerDefinitionCard(forms, {.table = u"BANKA"_s,
                                              .opener = u"bankaAc"_s,
                                              .defaultParameter = u"FDefDeger"_s,
                                              .fixedParameter = u"cBK"_s,
                                              .fixedValue = u"B"_s});
}

/// The bank, credit-card, cheque and note records of the change-history list.
void registerTreasuryHistory(shell::HistoryKinds &kinds)
{
    // The text in choice and the one in islem differ for this kind, so neither can stand in for
    // the other. The column in fisno is also the keyColumn, as in the three kinds below.
    kinds.add({.place = 90,
               .choice = u"Banka Hareketler"_s,
               .table = u"BANKAH"_s,
               .islem = u"Banka Har."_s,
               .fisno = u"BREFNO"_s,
               .objkod = u"0075"_s,
               .keyColumn = u"BREFNO"_s});
    // The only kind here that also names a kodu column.
    kinds.add({.place = 100,
               .choice = u"Kredi Kartı Har."_s,
               .table = u"KKM"_s,
               .islem = u"Kredi Kartı Har."_s,
               .fisno = u"REFNO"_s,
               .kodu = u"KODU"_s,
               .objkod = u"0070"_s,
               .keyColumn = u"REFNO"_s});
    // Cheque and note slips are both keyed by BOREFNO; table, objkod and the texts tell the two
    // kinds apart.
    kinds.add({.place = 110,
               .choice = u"Çek Bordro"_s,
               .table = u"CEKB"_s,
               .islem = u"Çek Bordro"_s,
               .fisno = u"BOREFNO"_s,
               .objkod = u"0550"_s,
               .keyColumn = u"BOREFNO"_s});
    kinds.add({.place = 120,
               .choice = u"Senet Bordro"_s,
               .table = u"SENB"_s,
               .islem = u"Senet Bordro"_s,
               .fisno = u"BOREFNO"_s,
               .objkod = u"0551"_s,
               .keyColumn = u"BOREFNO"_s});
}

} // namespace

// Each helper receives either the one part it fills or the whole registry when it picks its own
// parts. No window opens and no rates are downloaded during registration.
void TreasuryModule::registerInto(core::Registry &registry)
{
    parameters::declareTreasuryParameters(registry.part<core::ParameterDeclarations>());
    // These two codes bypass menuCodes: they are bound directly to functions that take the menu
    // request, so no opener name is involved.
    registry.part<shell::MenuActions>().registerAction(QStringLiteral("3405"), &kurAc);
    registry.part<shell::MenuActions>().registerAction(QStringLiteral("3406"), &tfkurrAc);
    // The lambda captures nothing and gets the session when the job runs, so the flag is read at
    // that moment and not at registration. With the flag off the job ends without calling
    // otomatikkural2. The job has the same name as the parameter's key.
    registry.part<shell::StartupJobs>().add(QStringLiteral("OTOKURAL"), [](core::Session &session) {
        if (parameters::RatesAtLogin.read(session))
            otomatikkural2(session);
    });
    registerTreasuryCards(registry.part<core::DefinitionForms>());
    registerBankMovementForm(registry);
    registerBankVoucherForm(registry);
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    // The names are plain text that the compiler cannot check against menuCodes or the definition
    // cards. For example, code 200503 names kasamAc, which is resolved by the entry below, and the
    // KASAM card uses the same name; renaming one means renaming all three.
    openers.registerOpener(u"bankaAc"_s, &bankaAc);
    // bankasekstreAc has no row in menuCodes, nor do MasrafGirisAc, MasrafGirisTekAc, cekmkartAc
    // and senmkartAc below; a caller reaches them by these names.
    openers.registerOpener(u"bankasekstreAc"_s, &bankasekstreAc);
    openers.registerOpener(u"kasah01Ac"_s, &kasah01Ac);
    openers.registerOpener(u"kasah02Ac"_s, &kasah02Ac);
    openers.registerOpener(u"kasamAc"_s, &kasamAc);
    openers.registerOpener(u"masrafmerAc"_s, &masrafmerAc);
    openers.registerOpener(u"MasrafAvansAc"_s, &MasrafAvansAc);
    openers.registerOpener(u"MasrafGirisAc"_s, &MasrafGirisAc);
    openers.registerOpener(u"MasrafGirisTekAc"_s, &MasrafGirisTekAc);
    openers.registerOpener(u"cekkartAc"_s, &cekkartAc);
    openers.registerOpener(u"senkartAc"_s, &senkartAc);
    openers.registerOpener(u"cekmkartAc"_s, &cekmkartAc);
    openers.registerOpener(u"senmkartAc"_s, &senmkartAc);
    registerPortfolioVoucherForms(registry);
    registerCardSlipForm(registry);
    registerTreasuryHistory(registry.part<shell::HistoryKinds>());
    registerRateWords(registry);
    // A plain assignment to one slot, unlike the add calls around it: a later assignment would
    // replace KurAl. It lets printing obtain a selling rate through its own service, with the
    // dependency running from treasury to printing.
    registry.part<printing::FormPrintServices>().sellingRate = &KurAl;
    registry.part<core::SqlFunctions>().add(paracevirFunction());
    // The span handed over refers to static storage, so the entries outlive this call.
    registry.part<core::MenuEntries>().add(menuCodes());
}

} // namespace vexa::treasury
