#include "accounts/cardactions/balancelines.h"

#include "core/checks/accountbalance.h"
#include "core/session/session.h"
#include "core/settings/formats.h"

namespace vexa::accounts {

QStringList balanceLines(core::Session &session, const QString &kodu)
{
    if (kodu.trimmed().isEmpty())
        return {};
    const core::AccountBalance balance = core::accountBalance(session, kodu);
    QStringList lines{QStringLiteral("Bakiye : ") + core::balanceText(session, balance.local, session.slot<core::Formats>().DovKod1)};
    for (auto it = balance.byCurrency.cbegin(); it != balance.byCurrency.cend(); ++it)
        lines << core::balanceText(session, it.value(), it.key());
    return lines;
}

} // namespace vexa::accounts
