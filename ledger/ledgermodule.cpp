#include "ledger/ledgermodule.h"

#include "core/dictionary/definitionforms.h"
#include "core/registry/registry.h"
#include "framework/definitions/definitioncard.h"
#include "framework/lookups/lookuptables.h"
#include "ledger/chartlookup.h"
#include "ledger/ledgerparameters.h"
#include "shell/history/historykinds.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

void LedgerModule::registerInto(core::Registry &registry)
{
    parameters::declareLedgerParameters(registry.part<core::ParameterDeclarations>());
    // The chart of accounts takes the lookup's list code as its selection mode.
    registry.part<framework::LookupTables>().registerLookup(
        QStringLiteral("MHHESAPPLAN"),
        [](core::Session &session, const framework::LookupRequest &request, platform::Database &db) {
            return HesapPlaniListe(session, accountSelection(request.listCode), request.searchText, db);
        });

    core::DefinitionForms &forms = registry.part<core::DefinitionForms>();
    framework::registerDefinitionCard(forms, {.table = u"MHHESAPPLAN"_s, .opener = u"mhHesPlanAc"_s, .defaultParameter = u"FDefDeger"_s});
    framework::registerDefinitionCard(forms,
                                      {.table = u"MHMASRAF"_s, .opener = u"mhMasrafMerkeziAc"_s, .defaultParameter = u"FDefDeger"_s});

    shell::HistoryKinds &history = registry.part<shell::HistoryKinds>();
    history.add({.place = 130,
                 .choice = u"Muh.Hes.Plan"_s,
                 .table = u"MHHESAPPLAN"_s,
                 .islem = u"Muh.Hes.Plan"_s,
                 .kodu = u"HESAPKODU"_s,
                 .objkod = u"1250"_s,
                 .keyColumn = u"HESAPKODU"_s,
                 .key = shell::HistoryKey::Kodu});
    history.add({.place = 140,
                 .choice = u"Muh.Fişleri"_s,
                 .table = u"MHFISM"_s,
                 .islem = u"Muh.Fişleri"_s,
                 .fisno = u"FISNO"_s,
                 .objkod = u"1252"_s,
                 .detail = u"MHFISH_LOG"_s,
                 .keyColumn = u"FISNO"_s});
}

} // namespace vexa::ledger
