/*
 * Builds the WHERE and HAVING parts of the balance lists from one set of conditions. The WHERE
 * part picks movements and cards before the sums; the HAVING part tests each account's summed
 * balance. The aliases are fixed: a statement using them must name the movements A and the cards
 * B. Values travel as named parameters, so the statement needs the parameters of both parts.
 */
#include "accounts/balances/balanceconditions.h"

#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/filter/filterdictionary.h"
#include "platform/db/civiltime.h"

#include <cmath>

namespace vexa::accounts {

using platform::SqlCondition;

namespace {

// `sql` already ends in its operator: "A.KODU >=" with the name "KODU1" becomes "A.KODU >=
// :KODU1".
SqlCondition compared(const char *sql, const char *name, const QVariant &value)
{
    return SqlCondition(QLatin1String(sql) + QLatin1String(" :") + QLatin1String(name), {{QLatin1String(name), value}});
}

/// The days from `from` through `to` of a date column, each side alone.
SqlCondition days(const char *column, const char *name, const QDate &from, const QDate &to)
{
    // The placeholders are `name` plus 1 and 2, such as :HTARIH1 and :HTARIH2, so `name` must
    // differ between the date columns of one statement.
    SqlCondition c;
    const QString first = QLatin1String(name) + QLatin1Char('1');
    const QString last = QLatin1String(name) + QLatin1Char('2');
    if (from.isValid())
        c = SqlCondition(QLatin1String(column) + QLatin1String(" >= :") + first, {{first, platform::civilDateTime(from)}});
    if (to.isValid())
        c = c
            && SqlCondition(QLatin1String(column) + QLatin1String(" < :") + last,
                            {{last, platform::civilDateTime(to.addDays(1))}});
    return c;
}

} // namespace

// A movement whose BA is neither "A" nor "B" adds 0. A credit of 300 and a debit of 120 give 180.
// `amount` goes into the SQL as text, so it must be a column name and not user input.
QString netAmount(const QString &amount)
{
    return QStringLiteral("SUM(CASE WHEN A.BA = 'A' THEN A.%1 WHEN A.BA = 'B' THEN -A.%1 ELSE 0.0 END)").arg(amount);
}

SqlCondition balanceMovementCondition(core::Session &session, const BalanceConditions &c)
{
    SqlCondition where;
    const auto add = [&where](bool given, SqlCondition condition) {
        if (given)
            where = where && condition;
    };
    add(!c.codeFrom.isEmpty(), compared("A.KODU >=", "KODU1", c.codeFrom));
    add(!c.codeTo.isEmpty(), compared("A.KODU <=", "KODU2", c.codeTo));
    where = where && days("A.HTARIH", "HTARIH", c.from, c.to) && days("A.CVADE", "CVADE", c.dueFrom, c.dueTo);
    add(!c.currency.isEmpty(), compared("A.DOVKOD =", "DOVKOD", c.currency));
    add(!c.cardSpecial1.isEmpty(), compared("B.OZELKOD1 =", "OKOD1", c.cardSpecial1));
    add(!c.cardSpecial2.isEmpty(), compared("B.OZELKOD2 =", "OKOD2", c.cardSpecial2));
    add(!c.cardSpecial3.isEmpty(), compared("B.OZELKOD3 =", "OKOD3", c.cardSpecial3));
    add(!c.movementSpecial.isEmpty(), compared("A.OZELKOD =", "CHOZELKOD", c.movementSpecial));
    // A card without a group is in the group "": below every given code.
    add(!c.groupFrom.isEmpty(), compared("B.GRKOD >=", "GRKOD1", c.groupFrom));
    add(!c.groupTo.isEmpty(), SqlCondition(QStringLiteral("B.GRKOD IS NULL OR B.GRKOD <= :GRKOD2"),
                                           {{QStringLiteral("GRKOD2"), c.groupTo}}));
    add(!c.region.isEmpty(), compared("B.BOLGEKOD =", "BOLGEKOD", c.region));
    // The card's dictionary is read only when at least one free condition has a value, which
    // spares lists without one the extra read.
    if (std::any_of(c.free.cbegin(), c.free.cend(), [](const auto &f) { return !f.value.trimmed().isEmpty(); })) {
        const framework::FilterDictionary card = framework::FilterDictionary::read(session.DBConn, QStringLiteral("KART"));
        for (const framework::FreeCondition &f : c.free)
            where = where && framework::freeCondition(card, f, QStringLiteral("B"));
    }
    // The user's authorisation filter is added whatever the conditions hold, so an empty set of
    // conditions is still limited by it.
    return where && core::YetkiKoduFiltre(session, QStringLiteral("B"));
}

SqlCondition balanceGroupCondition(core::Session &session, const BalanceConditions &c, const QString &net,
                                   SideTest side)
{
    // Half a unit of the last decimal: a balance closer to 0 rounds to 0,00
    // (Yuvarla), whatever residue the sums of floating amounts leave, and one
    // that reaches it rounds to 0,01. The server cannot call the rounding, so
    // "Bakiyesiz" and "Borç/Alacak" bind that bound.
    const double half = std::pow(10.0, -session.slot<core::Formats>().CarDec) / 2;
    // The branches below exclude each other, so the one name BORCALACAK is bound at most once.
    const auto netAgainst = [&net](const char *op, double bound) {
        return SqlCondition(net + QLatin1Char(' ') + QLatin1String(op) + QStringLiteral(" :BORCALACAK"),
                            {{QStringLiteral("BORCALACAK"), bound}});
    };
    SqlCondition having;
    const QString balance = QStringLiteral("ABS(%1)").arg(net);
    // Any value but "H" or "h" lets zero balances through this test; a minimum can still drop
    // them.
    if (c.withoutBalance.trimmed().compare(QLatin1String("H"), Qt::CaseInsensitive) == 0)
        having = SqlCondition(balance + QStringLiteral(" >= :BAKIYESIZ"), {{QStringLiteral("BAKIYESIZ"), half}});
    if (const double minimum = std::abs(c.minimum); minimum > 0)
        having = having
            && SqlCondition(balance + QStringLiteral(" >= :MINTUTARTL"), {{QStringLiteral("MINTUTARTL"), minimum}});
    const QString s = c.side.trimmed().toUpper();
    const bool strict = side == SideTest::Strict;
    // With 2 decimals `half` is 0.005. Strict "B" needs a net of -0.005 or less, while ZeroPasses
    // takes anything below 0.005: a residue of 0.003 passes, 0.01 does not. "A" mirrors this.
    // Under "Bakiyesiz" "H" the ABS test has already dropped the values near 0, so both modes then
    // list the same accounts.
    if (s == QLatin1String("B"))
        having = having && (strict ? netAgainst("<=", -half) : netAgainst("<", half));
    else if (s == QLatin1String("A"))
        having = having && (strict ? netAgainst(">=", half) : netAgainst(">", -half));
    return having;
}

} // namespace vexa::accounts
