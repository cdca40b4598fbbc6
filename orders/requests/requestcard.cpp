/*
 * Checks one request record before it is saved and settles its closing state KAPALI along the way.
 * Codes are read as trimmed text, so blanks count as empty, and the first check that fails ends
 * the run by an abort. KAPALI can already have been defaulted in the record by then.
 */
#include "orders/requests/requestcard.h"

#include "orders/requests/requestsmessages.h"
#include "orders/requests/requeststates.h"

#include "core/checks/codechecks.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/refusal.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "stock/checks/stockrights.h"

using namespace Qt::StringLiterals;

namespace vexa::orders::requests {

void checkSingleRequest(core::Session &session, platform::Dataset &record)
{
    const auto value = [&](const char *name) { return record.fieldByName(QLatin1String(name)).asString().trimmed(); };
    const auto quantity = [&](const char *name) { return record.fieldByName(QLatin1String(name)).asFloat(); };
    const QString depot = value("DEPOKOD");
    const QString counterDepot = value("DEPOKODK");
    if (value("KARSILAMATURU") == u"D" && (depot.isEmpty() || counterDepot.isEmpty()))
        core::refuse(session, messages::DepotsRequired, messages::Warning);
    if (value("KAPALI").isEmpty())
        record.fieldByName(u"KAPALI"_s).setValue(u"H"_s);
    const int decimals = session.slot<core::Formats>().StkMikDec;
    const double miktar = quantity("MIKTAR");
    const double met = quantity("KARSILANAN");
    const double cancelled = quantity("IPTALEDILEN");
    if (exceedsQuantity(miktar, met, cancelled, decimals))
        core::refuse(session, messages::MetAndCancelledAboveQuantity, messages::Warning);
    core::abortUnless(core::ProjeNoKontrol(session, quantity("PRJNO")));
    for (const QString &code : {depot, counterDepot}) {
        // Outside a transfer either depot may be missing, so an empty code skips both the lookup
        // and the rights check.
        if (code.isEmpty())
            continue;
        core::requireCode(session, u"DEPO"_s, u"DEPOKOD"_s, code);
        core::abortUnless(stock::DepoKoduKontrol(session, code, core::Notify::Show));
    }
    // Only "K" is written here: with nothing met, or with another result of deliveryState, KAPALI
    // stays as it is.
    if (met > 0 && deliveryState(miktar, met, cancelled, decimals) == u"K")
        record.fieldByName(u"KAPALI"_s).setValue(u"K"_s);
}

} // namespace vexa::orders::requests
