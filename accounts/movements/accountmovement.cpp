/*
 * Compares two account movements apart from their MHFISNO and finds the first amount that cannot
 * be stored.
 */
#include "accounts/movements/accountmovements.h"
#include "accounts/movements/movementrow.h"

#include "core/text/storednumber.h"

namespace vexa::accounts {

bool sameContent(const AccountMovement &a, const AccountMovement &b)
{
    // Works on a copy, so that MHFISNO can be made equal without touching the caller's row.
    AccountMovement other = b;
    other.MHFISNO = a.MHFISNO;
    return a == other;
}

QString amountRefusal(const AccountMovement &m)
{
    // TUTAR is tested before TUTARTL, and the first refusal wins.
    for (const auto &[field, value] : {std::pair{"TUTAR", m.TUTAR}, std::pair{"TUTARTL", m.TUTARTL}}) {
        const QString refusal = core::storedNumberRefusal(core::StoredNumber::Amount, QLatin1String(field), value);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

} // namespace vexa::accounts
