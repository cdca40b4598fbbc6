#include "stock/stockmodule.h"

#include "core/connection/sqlfunctions.h"
#include "core/dictionary/definitionforms.h"
#include "core/dictionary/valuelookup.h"
#include "core/registry/registry.h"
#include "framework/lookups/lookupexitrules.h"
#include "framework/lookups/lookuptables.h"
#include "stock/prices/fifofunction.h"
#include "stock/producttreelookup.h"

namespace vexa::stock {

void StockModule::registerInto(core::Registry &registry)
{
    // A lot lives under its stock code.
    registry.part<core::DefinitionForms>().registerDefaults(
        QStringLiteral("STOKLOT"), core::codeWithFilterValue(QStringLiteral("STOKKOD"), QStringLiteral("Stok kodu girilmemiş")));

    // The product tree picks a stock code; a typed one is checked against the stock cards.
    registry.part<framework::LookupTables>().registerLookup(
        QStringLiteral("XSTOKAGAC"),
        [](core::Session &session, const framework::LookupRequest &, platform::Database &db) {
            return StokAgacListe(session, db);
        });
    registry.part<framework::LookupExitRules>().registerCountSource(
        QStringLiteral("XSTOKAGAC"),
        framework::ExitCountSource{QStringLiteral("STOK"), QStringLiteral("STOKKOD"), false, {}});

    // The stock reports value their lines in the server.
    registry.part<core::SqlFunctions>().add(fifoFunction());
}

} // namespace vexa::stock
