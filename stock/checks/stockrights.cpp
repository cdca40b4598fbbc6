/*
 * Decides whether a user may use a depot or shelf code and builds the lookups that offer such
 * codes. Two static descriptions of a code table and its rights table feed both jobs, so a check
 * and its lookup work from the same definition.
 */
#include "stock/checks/stockrights.h"

#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "core/session/session.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

const core::CodeRight &depots()
{
    static const core::CodeRight right{u"DEPO"_s, u"DEPOKOD"_s, {}, u"KULLANHD"_s, u"DEPOKOD"_s};
    return right;
}

const core::CodeRight &shelves()
{
    static const core::CodeRight right{u"STOKRAF"_s, u"RAFKODU"_s, {}, u"KULLANHR"_s, u"RAFKODU"_s};
    return right;
}

// The tests run in this order so that userHoldsCode is reached only with the switch on, a code
// that is not blank and a user who is no administrator. `notify` decides only whether the warning
// is shown; a refusal returns false either way.
bool stockCodeCheck(core::Session &session, bool checked, const core::CodeRight &right, const QString &code,
                    core::Notify notify)
{
    if (!checked || code.trimmed().isEmpty() || core::isAdministrator(session)
        || core::userHoldsCode(session, right, code))
        return true;
    if (notify == core::Notify::Show)
        core::UyariGoster(code + u" için yetkiniz yoktur"_s);
    return false;
}

} // namespace

bool DepoKoduKontrol(core::Session &session, const QString &code, core::Notify notify)
{
    return stockCodeCheck(session, session.slot<core::StockRightSwitches>().StkDepoKnt, depots(), code, notify);
}

bool RafKoduKontrol(core::Session &session, const QString &code, core::Notify notify)
{
    return stockCodeCheck(session, session.slot<core::StockRightSwitches>().StkRafKnt, shelves(), code, notify);
}

core::CodeLookup DepoKoduLookupAyarla(const core::Session &session)
{
    return core::codeRightLookup(session, depots());
}

core::CodeLookup RafKoduLookupAyarla(const core::Session &session)
{
    return core::codeRightLookup(session, shelves());
}

} // namespace vexa::stock
