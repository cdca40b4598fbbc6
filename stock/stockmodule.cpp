#include "stock/stockmodule.h"

#include "core/connection/sqlfunctions.h"
#include "core/dictionary/definitionforms.h"
#include "core/dictionary/valuelookup.h"
#include "core/history/historyrules.h"
#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "framework/definitions/definitioncard.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentsenderkinds.h"
#include "framework/lookups/lookupexitrules.h"
#include "framework/lookups/lookuptables.h"
#include "ledger/chart/accountlinks.h"
#include "ledger/posting/linkcards.h"
#include "shell/history/historykinds.h"
#include "stock/analysis/tfrapstokortsatsure.h"
#include "stock/analysis/tfstok_ayliksatrap.h"
#include "stock/analysis/tfstok_toplamsatisrakam.h"
#include "stock/analysis/tfsordepodurum2.h"
#include "stock/analysis/tfstok_hareketsiz_rap.h"
#include "stock/analysis/tfstokanalizsor.h"
#include "stock/cards/tfstok.h"
#include "stock/costlist/tfstokmaliyetlst.h"
#include "stock/counts/tfsayim.h"
#include "stock/definitions/definitionopening.h"
#include "stock/depots/depotopeners.h"
#include "stock/fifoinventory/tfstokbakiye_fifo.h"
#include "stock/prices/fifofunction.h"
#include "stock/pricelookup/tfstokfiyat.h"
#include "stock/priceincrease/tfstokzam.h"
#include "stock/profit/tfstok_karzarar.h"
#include "stock/producttreelookup.h"
#include "stock/statement/tfstex1s.h"
#include "stock/status/tfbakiyedurum.h"
#include "stock/status/tfstokbilgi_ithalat.h"
#include "stock/stockparameters.h"
#include "stock/stockwords.h"
#include "stock/subitems/tfstokalt.h"
#include "stock/subitems/tfstokarzkod.h"
#include "stock/tree/tfstokagac.h"
#include "stock/balancelist/tfstokbakiyesor.h"
#include "stock/barcodes/tfbarkodbas.h"
#include "stock/barcodes/tfstok_barkodbas.h"
#include "stock/barcodes/tfstok_barkoddz.h"
#include "stock/barcodes/tfstok_barkodolustur.h"
#include "stock/barcodes/tfstokbarkod.h"
#include "stock/barcodes/tfstokkolietiket.h"
#include "stock/movements/tfstokhar.h"
#include "stock/serials/tfserinotakip.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

// The stock windows and reports.
std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    static constexpr core::MenuEntry codes[] = {
        opener("130101", "stokAc", Query, text("cStokTipi", "M")),
        opener("130102", "stokAc", Query, text("cStokTipi", "H")),
        opener("130103", "stokAc", Query, text("cStokTipi", "P")),
        formClass("130105", "Tfstokagac"),
        opener("130106", "stokfiyatAc", 0),
        opener("130108", "stok_barkodbasAc", 0),
        opener("130109", "Stok_BarkodDzAc", 0),
        opener("130110", "stok_barkodolusturAc", 0),
        opener("130201", "stokharAc", Query),
        opener("130206", "EkipAracStokTakibiAc", 0),
        opener("130301", "furetimharAc", Query | Sender, text("cno", "18"), text("cObjKod", "0043")),
        opener("130302", "furetimharAc", Query | Sender, text("cno", "19"), text("cObjKod", "0042")),
        opener("130401", "depoAc", 0),
        opener("130402", "furetimharAc", Query | Sender, text("cno", "14"), text("cObjKod", "0048")),
        opener("130501", "StokRafAc", 0),
        opener("130502", "furetimharAc", Query | Sender, text("cno", "15"), text("cObjKod", "0044")),
        opener("130601", "StokLotAc", 0),
        report("130602", "R_STOKLOT_LISTE", "M_STOKLOT_LISTE"),
        opener("130701", "serinotakipAc", 0),
        opener("130801", "konteynerAc", 0),
        opener("130802", "konteylistAc", 0),
        opener("130803", "sorkonteybakiyeAc", 0),
        opener("130901", "sayimAc", 0),
        opener("130902", "furetimharAc", Query | Sender, text("cno", "13"), text("cObjKod", "0059")),
        opener("131201", "sordepodurumAc", 0),
        opener("131202", "SorDepoDurum2Ac", 0),
        report("131301", "R_STOK_LISTE", "M_STOK_LISTE"),
        opener("131302", "stex1sAc", 0),
        opener("131303", "stex1sAc", 0, flag("lFinansal")),
        opener("131304", "StokBakiyeSorAc", 0),
        opener("131305", "StokBakiyeSorAc", 0, flag("lDetay")),
        opener("131306", "StokBakiyeSorAc", 0, flag("lEnvanter")),
        opener("131307", "StokBakiye_FifoAc", 0),
        opener("131308", "stok_karzararAc", 0),
        formClass("131309", "Tfrapstokortsatsure"),
        opener("131310", "stok_hareketsiz_rapAc", 0),
        opener("131311", "sordepodurumrafAc", 0),
        opener("131313", "StokKonsinyeAc", 0),
        opener("13131401", "stok_aylikrap_cariAc", 0, text("cTur", "S")),
        opener("13131402", "stok_ayliksatrapAc", 0, text("cTur", "S")),
        opener("13131501", "stok_aylikrap_cariAc", 0, text("cTur", "A")),
        opener("13131502", "stok_ayliksatrapAc", 0, text("cTur", "A")),
        opener("131316", "stok_toplamsatisrakamAc", 0),
        report("131317", "R_STOK_FLST", "M_STOK_FLST"),
        opener("131401", "stokAnalizSorAc", 0),
        report("131402", "R_MALZEME_HAREKET_RAP", "M_MALZEME_HAREKET_RAP"),

        // The price codes, the parcels and the price rises
        opener("331719", "stokfiyatkodAc", 0),
        opener("331720", "StokKoliAc", 0),
        opener("3410", "StokZamAc", 0),
    };
    return codes;
}

/// The cards a missing code of a stock table opens; a package's and a
/// shelf's open on their list.
void registerStockCards(core::DefinitionForms &forms)
{
    const struct
    {
        const char *table;
        const char *opener;
        bool newRecord;
    } cards[] = {{"DEPO", "depoAc", true},           {"STOK", "stokAc", true},        {"STOKFIYATKOD", "stokfiyatkodAc", true},
                 {"KOLI", "StokKoliAc", false},      {"STOKRAF", "StokRafAc", false}, {"STOKLOT", "StokLotAc", true}};
    for (const auto &card : cards)
        framework::registerDefinitionCard(forms, {.table = QLatin1String(card.table),
                                                  .opener = QLatin1String(card.opener),
                                                  .defaultParameter = u"cDefDeger"_s,
                                                  .newRecord = card.newRecord});
    framework::registerDefinitionCard(forms,
                                      {.table = u"KONTEYNER"_s, .opener = u"konteynerAc"_s, .defaultParameter = u"cKonteyner"_s});
}

/// The documents and the history of the material requests.
void registerStockDocuments(core::Registry &registry)
{
    framework::DocumentKinds &kinds = registry.part<framework::DocumentKinds>();
    kinds.addFolder({160, u"TALEPNO"_s, u"DOCFOLDTALEP"_s});
    const framework::DocumentSenderKind request{.keyColumn = u"TALEPNO"_s,
                                                .word = framework::TemplateName::ofParameter(u"TALEPDOCSABLON"_s),
                                                .excel = framework::TemplateName::ofParameter(u"TALEPXLSSABLON"_s)};
    framework::DocumentSenderKinds &senders = registry.part<framework::DocumentSenderKinds>();
    senders.registerKind(u"Tftalepgiris"_s, request);
    senders.registerKind(u"Tftalepyonetim"_s, request);

    registry.part<shell::HistoryKinds>().add({.place = 60,
                                              .choice = u"Talepler"_s,
                                              .table = u"TALEP"_s,
                                              .islem = u"Talep"_s,
                                              .fisno = u"REFNO"_s,
                                              .kodu = u"KODU"_s,
                                              .gacik = u"ACIKLAMA"_s,
                                              .objkod = u"1351"_s,
                                              .keyColumn = u"REFNO"_s});
}

} // namespace

void StockModule::registerInto(core::Registry &registry)
{
    parameters::declareStockParameters(registry.part<core::ParameterDeclarations>());
    // A lot lives under its stock code.
    registry.part<core::DefinitionForms>().registerDefaults(
        QStringLiteral("STOKLOT"), core::codeWithFilterValue(QStringLiteral("STOKKOD"), QStringLiteral("Stok kodu girilmemiş")));
    registerStockCards(registry.part<core::DefinitionForms>());
    // A stock card's purchase, sale and return accounts stay in the chart while it names them.
    int place = 120;
    for (const char *column : {"MUHKODUA", "MUHKODUS", "MUHKODUIA", "MUHKODUIV"}) {
        registry.part<ledger::AccountLinks>().add(
            {.place = place, .table = QStringLiteral("STOK"), .column = QLatin1String(column), .label = QStringLiteral("STOK")});
        place += 10;
    }
    // The ledger's posting takes a stock card's account and cost centre of
    // the invoice's kind before its link codes, and its group for them.
    const auto pair = [](const char *use, const char *suffix) {
        return ledger::LinkCardColumns{QString::fromUtf8(use), QStringLiteral("MUHKODU") + QLatin1String(suffix),
                                       QStringLiteral("MASMERKOD") + QLatin1String(suffix)};
    };
    registry.part<ledger::LinkCards>().add(
        ledger::LinkCardKind::Stock,
        {.table = QStringLiteral("STOK"),
         .key = QStringLiteral("STOKKOD"),
         .group = QStringLiteral("SGRUP1"),
         .groupList = QStringLiteral("SGRUP"),
         .columns = {pair("Alış", "A"), pair("Gider Faturası", "A"), pair("Satış", "S"), pair("İade alınan", "IA"),
                     pair("İade verilen", "IV")}});
    registerDefinitionOpeners(registry.part<core::FormOpeners>());

    // The product tree picks a stock code; a typed one is checked against the stock cards.
    registry.part<framework::LookupTables>().registerLookup(
        QStringLiteral("XSTOKAGAC"),
        [](core::Session &session, const framework::LookupRequest &, platform::Database &db) {
            return StokAgacListe(session, db);
        });
    registry.part<framework::LookupExitRules>().registerCountSource(
        QStringLiteral("XSTOKAGAC"),
        framework::ExitCountSource{QStringLiteral("STOK"), QStringLiteral("STOKKOD"), false, {}});

    registerStockDocuments(registry);
    // A waybill's stock lines carry its key in IFISNO and follow it into its history.
    registry.part<core::HistoryRules>().addFollowingLines({u"IRSM"_s, u"STOKHAR"_s, u"I"_s});
    registerStockWords(registry);
    // The stock reports value their lines in the server.
    registry.part<core::SqlFunctions>().add(fifoFunction());
    registry.part<core::MenuEntries>().add(menuCodes());
    registry.part<core::FormOpeners>().registerOpener(u"stokAc"_s, &stokAc);
    // The card's sub-items and fault codes.
    registry.part<core::FormOpeners>().registerOpener(u"stokaltAc"_s, &stokaltAc);
    registry.part<core::FormOpeners>().registerOpener(u"stokarzkodAc"_s, &stokarzkodAc);
    registerProductTree(registry);
    // The average time to sell, opened by its class.
    registerSalesDuration(registry);
    // A lookup list of stock cards floats the balance of the focused card.
    registry.part<framework::LookupTables>().registerBalanceWindow(
        u"STOK"_s, [](core::Session &session, const QString &, const platform::QueryDataset &rows) {
            BakiyeDurumAc(session, QString(), &rows);
        });
    // A card's import purchases with their expenses, from the status window.
    registry.part<core::FormOpeners>().registerOpener(u"stokbilgi_ithalatAc"_s, &stokbilgi_ithalatAc);
    // The counter's price look-up.
    registry.part<core::FormOpeners>().registerOpener(u"stokfiyatAc"_s, &stokfiyatAc);
    // A card's barcodes, its barcode labels and a slip's box labels.
    registry.part<core::FormOpeners>().registerOpener(u"stokbarkodAc"_s, &stokbarkodAc);
    registry.part<core::FormOpeners>().registerOpener(u"barkodbasAc"_s, &barkodbasAc);
    registry.part<core::FormOpeners>().registerOpener(u"stokkolietiketAc"_s, &stokkolietiketAc);
    // Labels of chosen barcodes, their label designs and the barcode generation.
    registry.part<core::FormOpeners>().registerOpener(u"stok_barkodbasAc"_s, &stok_barkodbasAc);
    registry.part<core::FormOpeners>().registerOpener(u"Stok_BarkodDzAc"_s, &Stok_BarkodDzAc);
    registry.part<core::FormOpeners>().registerOpener(u"stok_barkodolusturAc"_s, &stok_barkodolusturAc);
    // The stock count.
    registry.part<core::FormOpeners>().registerOpener(u"sayimAc"_s, &sayimAc);
    // The movement analysis in the pivot window.
    registry.part<core::FormOpeners>().registerOpener(u"stokAnalizSorAc"_s, &stokAnalizSorAc);
    // The monthly sales and purchase distributions.
    registry.part<core::FormOpeners>().registerOpener(u"stok_ayliksatrapAc"_s, &stok_ayliksatrapAc);
    registry.part<core::FormOpeners>().registerOpener(u"stok_aylikrap_cariAc"_s, &stok_aylikrap_cariAc);
    // The items ranked by their net sales.
    registry.part<core::FormOpeners>().registerOpener(u"stok_toplamsatisrakamAc"_s, &stok_toplamsatisrakamAc);
    // The non-moving stock and the customer depot balances.
    registry.part<core::FormOpeners>().registerOpener(u"stok_hareketsiz_rapAc"_s, &stok_hareketsiz_rapAc);
    registry.part<core::FormOpeners>().registerOpener(u"SorDepoDurum2Ac"_s, &SorDepoDurum2Ac);
    // The movements entered by hand.
    registerManualMovementForm(registry);
    // The invoice cost list, which hands its lines to the cost calculator.
    registry.part<core::FormOpeners>().registerOpener(u"StokMaliyetLstAc"_s, &StokMaliyetLstAc);
    // The periodic FIFO inventory.
    registerFifoInventory(registry);
    // The profit and loss list.
    registry.part<core::FormOpeners>().registerOpener(u"stok_karzararAc"_s, &stok_karzararAc);
    // The stock statement, plain and financial.
    registry.part<core::FormOpeners>().registerOpener(u"stex1sAc"_s, &stex1sAc);
    // The balance lists and the inventory.
    registry.part<core::FormOpeners>().registerOpener(u"StokBakiyeSorAc"_s, &StokBakiyeSorAc);
    // The price increase batches.
    registry.part<core::FormOpeners>().registerOpener(u"StokZamAc"_s, &StokZamAc);
    // The serial tracking.
    registry.part<core::FormOpeners>().registerOpener(u"serinotakipAc"_s, &serinotakipAc);
    // The balances by depot, shelf and container, the container list and the consignments.
    registerDepotBalances(registry);
}

} // namespace vexa::stock
