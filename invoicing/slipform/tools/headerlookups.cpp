/*
 * Narrows the code lists of six header fields to what the user may take. A table pairs each field
 * with a flag and the function that builds its lookup, and the loop hands that lookup to the
 * matching items.
 */
#include "invoicing/slipform/tools/headerlookups.h"

#include "core/parameters/coreparameters.h"
#include "core/rights/codelookup.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/screens/screenbuilder.h"
#include "stock/checks/stockrights.h"
#include "treasury/cash/cashboxrights.h"

#include <QTabWidget>

namespace vexa::invoicing {

void restrictHeaderLookups(core::Session &session, const QTabWidget &pages)
{
    const bool administrator = core::isAdministrator(session);
    // With DepotRights on, an ordinary user gets restricted depot lists and an administrator does
    // not. The YETKIKODU and KASAKOD rows ignore this and apply to both.
    const bool depots = core::parameters::DepotRights.read(session) && !administrator;
    const bool shelves = core::parameters::ShelfRights.read(session) && !administrator;
    const struct
    {
        const char *field;
        bool restricted;
        core::CodeLookup (*lookup)(const core::Session &);
    } restrictions[] = {
        {"YETKIKODU", true, core::YetkiKoduLookupAyarla},      {"KASAKOD", true, treasury::KasaKoduLookupAyarla},
        {"DEPOKOD", depots, stock::DepoKoduLookupAyarla},      {"DEPOKODK", depots, stock::DepoKoduLookupAyarla},
        {"RAFKODU", shelves, stock::RafKoduLookupAyarla},      {"RAFKODUK", shelves, stock::RafKoduLookupAyarla},
    };
    for (const auto &r : restrictions) {
        if (!r.restricted)
            continue;
        // The search goes on after a hit, since a field may stand on more than one page. An item
        // that does not offer LookupSettingsAccess is passed over.
        for (int page = 0; page < pages.count(); ++page)
            if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(
                    framework::EkranItemBul(*pages.widget(page), QLatin1String(r.field))))
                edit->setCodeLookup(r.lookup(session));
    }
}

} // namespace vexa::invoicing
