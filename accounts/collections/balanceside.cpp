/*
 * Maps a list kind to a side of the balances, and the side to its movement letter, view column and
 * minimum condition.
 */
#include "accounts/collections/balanceside.h"

#include "accounts/collections/minimumbalance.h"

namespace vexa::accounts {

BalanceSide balanceSideOf(const QString &cLisTur)
{
    // Spaces around the letter are ignored, so " O " still means credit.
    return cLisTur.trimmed() == QLatin1String("O") ? BalanceSide::Credit : BalanceSide::Debit;
}

QString sideLetter(BalanceSide side)
{
    return side == BalanceSide::Credit ? QStringLiteral("A") : QStringLiteral("B");
}

QString balanceColumn(BalanceSide side)
{
    return side == BalanceSide::Credit ? QStringLiteral("ABAKIYE") : QStringLiteral("BBAKIYE");
}

platform::SqlCondition balanceCondition(BalanceSide side, const MinimumBalance &minimum)
{
    // The column name is set into the text from balanceColumn's fixed names, while the amount is
    // bound as a parameter.
    return platform::SqlCondition(QStringLiteral("V.%1 >= :MINVALUE").arg(balanceColumn(side)),
                                  {{QStringLiteral("MINVALUE"), minimum.serverBound()}});
}

} // namespace vexa::accounts
