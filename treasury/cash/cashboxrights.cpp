/*
 * Ties the core's rights-by-code checks to cash boxes: one shared description of the tables and
 * columns feeds both the check of a typed code and the lookup, so the two follow the same rights.
 */
#include "treasury/cash/cashboxrights.h"

#include "core/rights/rights.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

const core::CodeRight &cashBoxes()
{
    static const core::CodeRight right{u"KASAM"_s, u"KASAKOD"_s, {}, u"KULLANHK"_s, u"KASAKOD"_s};
    return right;
}

} // namespace

bool KasaKoduKontrol(core::Session &session, const QString &code, core::Notify notify)
{
    return core::heldCodeCheck(session, cashBoxes(), code, notify, u"Kasa kodu bulunamadı"_s,
                               u"Bu kasa kodu için yetkiniz yoktur"_s);
}

core::CodeLookup KasaKoduLookupAyarla(const core::Session &session)
{
    return core::codeRightLookup(session, cashBoxes());
}

} // namespace vexa::treasury
