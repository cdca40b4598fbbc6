/*
 * Turns the filled fields of an AccountFilter into one SQL condition on KART, which the query
 * using it must name K.
 */
#include "accounts/collections/accountfilter.h"

#include "core/rights/rights.h"

namespace vexa::accounts {

using platform::SqlCondition;

SqlCondition accountCondition(const core::Session &session, const AccountFilter &f)
{
    SqlCondition c;
    // Each bound stands alone: with only codeFrom "C100" the range is open upwards, and the same
    // code in both fields selects that one account.
    if (!f.codeFrom.isEmpty())
        c = c && SqlCondition(QStringLiteral("K.KODU >= :KODU1"), {{QStringLiteral("KODU1"), f.codeFrom}});
    if (!f.codeTo.isEmpty())
        c = c && SqlCondition(QStringLiteral("K.KODU <= :KODU2"), {{QStringLiteral("KODU2"), f.codeTo}});
    if (!f.specialCode.isEmpty())
        c = c && SqlCondition(QStringLiteral("K.OZELKOD1 = :OZELKOD1"), {{QStringLiteral("OZELKOD1"), f.specialCode}});
    if (!f.representative.isEmpty())
        c = c && SqlCondition(QStringLiteral("K.TEMSILCI = :TEMSILCI"), {{QStringLiteral("TEMSILCI"), f.representative}});
    // Added even when the filter is empty, so the user's authorisation codes always limit the
    // result.
    return c && core::YetkiKoduFiltre(session, QStringLiteral("K"));
}

} // namespace vexa::accounts
