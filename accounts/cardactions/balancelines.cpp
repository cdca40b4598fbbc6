/*
 * Formats an account's local balance and its per-currency balances as text lines, local first.
 */
#include "accounts/cardactions/balancelines.h"

#include "accounts/balances/accountbalance.h"
#include "core/session/session.h"
#include "core/settings/formats.h"

namespace vexa::accounts {

QStringList balanceLines(core::Session &session, const QString &kodu)
{
    if (kodu.trimmed().isEmpty())
        return {};
    const AccountBalance balance = accountBalance(session, kodu);
    QStringList lines{QStringLiteral("Bakiye : ") + balanceText(session, balance.local, session.slot<core::Formats>().DovKod1)};
    // These lines carry no label and follow in key order; without such balances the result is the
    // one local line.
    for (auto it = balance.byCurrency.cbegin(); it != balance.byCurrency.cend(); ++it)
        lines << balanceText(session, it.value(), it.key());
    return lines;
}

} // namespace vexa::accounts
