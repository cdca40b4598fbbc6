#include "accounts/balances/currencybalances.h"

#include "accounts/balances/balanceconditions.h"

namespace vexa::accounts {

const QStringList &balanceCurrencies()
{
    static const QStringList codes{QStringLiteral("L"), QStringLiteral("D"), QStringLiteral("E"),
                                   QStringLiteral("S"), QStringLiteral("Y"), QStringLiteral("A")};
    return codes;
}

framework::SqlStatement currencyBalanceStatement(core::Session &session, const BalanceConditions &conditions)
{
    const platform::SqlCondition where = balanceMovementCondition(session, conditions);
    const platform::SqlCondition having
        = balanceGroupCondition(session, conditions, QStringLiteral("SUM(V.NETTL)"), SideTest::Strict);
    // Per account and currency the balance (NET over TUTAR, NETTL over
    // TUTARTL), then per account each currency's pair, the local pairs and
    // the net local balance.
    QStringList pivot;
    QStringList sums;
    for (const QString &code : balanceCurrencies()) {
        pivot << QStringLiteral("SUM(CASE WHEN V.DOVKOD = '%1' AND V.NET < 0 THEN -V.NET ELSE 0.0 END) AS BBAKIYE%1, "
                                "SUM(CASE WHEN V.DOVKOD = '%1' AND V.NET > 0 THEN V.NET ELSE 0.0 END) AS ABAKIYE%1")
                     .arg(code);
        sums << QStringLiteral("S.BBAKIYE%1, S.ABAKIYE%1").arg(code);
    }
    const QString sql
        = QStringLiteral("SELECT K.*, %1, S.BBAKIYETL, S.ABAKIYETL, S.BAKIYETL FROM (SELECT V.KODU, %2, "
                         "SUM(CASE WHEN V.NETTL < 0 THEN -V.NETTL ELSE 0.0 END) AS BBAKIYETL, "
                         "SUM(CASE WHEN V.NETTL > 0 THEN V.NETTL ELSE 0.0 END) AS ABAKIYETL, SUM(V.NETTL) AS BAKIYETL "
                         "FROM (SELECT A.KODU, A.DOVKOD, %3 AS NET, %4 AS NETTL FROM CARIHAR A JOIN KART B ON B.KODU = A.KODU")
              .arg(sums.join(QStringLiteral(", ")), pivot.join(QStringLiteral(", ")), netAmount(QStringLiteral("TUTAR")),
                   netAmount(QStringLiteral("TUTARTL")))
        + where.where() + QStringLiteral(" GROUP BY A.KODU, A.DOVKOD) V GROUP BY V.KODU")
        + (having.isEmpty() ? QString() : QStringLiteral(" HAVING ") + having.sql())
        + QStringLiteral(") S JOIN KART K ON K.KODU = S.KODU ORDER BY K.KODU");
    return {sql, where.params() + having.params()};
}

} // namespace vexa::accounts
