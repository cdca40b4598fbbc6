#include "accounts/balances/currencybalances.h"

#include "accounts/balances/balanceconditions.h"
#include "core/session/session.h"
#include "core/settings/formats.h"

namespace vexa::accounts {

QList<BalanceSlot> balanceSlots(const core::Formats &formats)
{
    return {{QStringLiteral("L"), formats.DovKod1.trimmed()}, {QStringLiteral("D"), formats.DovKod2.trimmed()},
            {QStringLiteral("E"), formats.DovKod3.trimmed()}, {QStringLiteral("S"), formats.DovKod4.trimmed()},
            {QStringLiteral("Y"), QString()},                 {QStringLiteral("A"), QString()}};
}

framework::SqlStatement currencyBalanceStatement(core::Session &session, const BalanceConditions &conditions)
{
    const platform::SqlCondition where = balanceMovementCondition(session, conditions);
    const platform::SqlCondition having
        = balanceGroupCondition(session, conditions, QStringLiteral("SUM(V.NETTL)"), SideTest::Strict);
    // Each account's currency is given its slot once, where the movements
    // are summed by currency: the local slot takes the movements without a
    // currency too, and a code takes the first slot that names it.
    QStringList slotOf{QStringLiteral("WHEN COALESCE(A.DOVKOD, '') = '' THEN 'L'")};
    platform::SqlParams slotCodes;
    QStringList pivot;
    QStringList sums;
    for (const BalanceSlot &s : balanceSlots(session.slot<core::Formats>())) {
        if (!s.currency.isEmpty()) {
            slotOf << QStringLiteral("WHEN A.DOVKOD = :SLOT%1 THEN '%1'").arg(s.slot);
            slotCodes.append({QStringLiteral("SLOT") + s.slot, s.currency});
        }
        pivot << QStringLiteral("SUM(CASE WHEN V.SLOT = '%1' AND V.NET < 0 THEN -V.NET ELSE 0.0 END) AS BBAKIYE%1, "
                                "SUM(CASE WHEN V.SLOT = '%1' AND V.NET > 0 THEN V.NET ELSE 0.0 END) AS ABAKIYE%1")
                     .arg(s.slot);
        sums << QStringLiteral("S.BBAKIYE%1, S.ABAKIYE%1").arg(s.slot);
    }
    // Per account and currency the balance (NET over TUTAR, NETTL over
    // TUTARTL), then per account each slot's pair, the local pairs and the
    // net local balance.
    const QString sql
        = QStringLiteral("SELECT K.*, %1, S.BBAKIYETL, S.ABAKIYETL, S.BAKIYETL FROM (SELECT V.KODU, %2, "
                         "SUM(CASE WHEN V.NETTL < 0 THEN -V.NETTL ELSE 0.0 END) AS BBAKIYETL, "
                         "SUM(CASE WHEN V.NETTL > 0 THEN V.NETTL ELSE 0.0 END) AS ABAKIYETL, SUM(V.NETTL) AS BAKIYETL "
                         "FROM (SELECT A.KODU, CASE %3 END AS SLOT, %4 AS NET, %5 AS NETTL "
                         "FROM CARIHAR A JOIN KART B ON B.KODU = A.KODU")
              .arg(sums.join(QStringLiteral(", ")), pivot.join(QStringLiteral(", ")), slotOf.join(QLatin1Char(' ')),
                   netAmount(QStringLiteral("TUTAR")), netAmount(QStringLiteral("TUTARTL")))
        + where.where() + QStringLiteral(" GROUP BY A.KODU, A.DOVKOD) V GROUP BY V.KODU")
        + (having.isEmpty() ? QString() : QStringLiteral(" HAVING ") + having.sql())
        + QStringLiteral(") S JOIN KART K ON K.KODU = S.KODU ORDER BY K.KODU");
    return {sql, slotCodes + where.params() + having.params()};
}

} // namespace vexa::accounts
