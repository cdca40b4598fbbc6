#include "ledger/ledgermodule.h"

#include "core/registry/registry.h"
#include "framework/lookups/lookuptables.h"
#include "ledger/chartlookup.h"

namespace vexa::ledger {

void LedgerModule::registerInto(core::Registry &registry)
{
    // The chart of accounts takes the lookup's list code as its selection mode.
    registry.part<framework::LookupTables>().registerLookup(
        QStringLiteral("MHHESAPPLAN"),
        [](core::Session &session, const framework::LookupRequest &request, platform::Database &db) {
            return HesapPlaniListe(session, accountSelection(request.listCode), request.searchText, db);
        });
}

} // namespace vexa::ledger
