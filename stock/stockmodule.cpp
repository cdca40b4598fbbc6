#include "stock/stockmodule.h"

#include "core/connection/sqlfunctions.h"
#include "core/dictionary/definitionforms.h"
#include "core/dictionary/valuelookup.h"
#include "core/registry/registry.h"
#include "framework/definitions/definitioncard.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentsenderkinds.h"
#include "framework/lookups/lookupexitrules.h"
#include "framework/lookups/lookuptables.h"
#include "shell/history/historykinds.h"
#include "stock/prices/fifofunction.h"
#include "stock/producttreelookup.h"
#include "stock/stockparameters.h"
#include "stock/stockwords.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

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

/// The documents of the material requests and of the invoices, which the
/// stock slips' table holds until invoicing has its module.
void registerStockDocuments(core::Registry &registry)
{
    framework::DocumentKinds &kinds = registry.part<framework::DocumentKinds>();
    kinds.addFolder({40, u"FATNO"_s, u"DOCFOLDFAT"_s});
    kinds.addFolder({160, u"TALEPNO"_s, u"DOCFOLDTALEP"_s});
    const framework::DocumentSenderKind request{.keyColumn = u"TALEPNO"_s,
                                                .word = framework::TemplateName::ofParameter(u"TALEPDOCSABLON"_s),
                                                .excel = framework::TemplateName::ofParameter(u"TALEPXLSSABLON"_s)};
    framework::DocumentSenderKinds &senders = registry.part<framework::DocumentSenderKinds>();
    senders.registerKind(u"Tftalepgiris"_s, request);
    senders.registerKind(u"Tftalepyonetim"_s, request);

    shell::HistoryKinds &history = registry.part<shell::HistoryKinds>();
    history.add({.place = 40,
                 .choice = u"Faturalar"_s,
                 .table = u"STKFIS"_s,
                 .islem = u"Fatura"_s,
                 .fisno = u"FISNO"_s,
                 .kodu = u"KODU"_s,
                 .gacik = u"FISTURU"_s,
                 .objkod = u"0050"_s,
                 .detail = u"STOKHAR_LOG"_s,
                 .keyColumn = u"FISNO"_s});
    history.add({.place = 60,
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
    registerStockWords(registry);
    // The stock reports value their lines in the server.
    registry.part<core::SqlFunctions>().add(fifoFunction());
}

} // namespace vexa::stock
