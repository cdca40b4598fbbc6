/*
 * Sums an account's movements on the server and words the result for display. Both balance
 * functions answer a blank code without a query and share one condition builder and one signed
 * SUM, so a filter selects the same movements for either. The display functions take the finished
 * number: rounding happens only there, and the sums themselves stay unrounded.
 */
#include "accounts/balances/accountbalance.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "platform/data/displayformatter.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"

#include <cmath>

namespace vexa::accounts {

using core::Formats;
using platform::SqlCondition;

namespace {

// The day after `through` is an exclusive bound: for 31 January the condition is HTARIH before 1
// February, so a movement at 15:30 on the 31st still counts. The caller's own condition joins
// last.
SqlCondition movementsOf(const QString &accountCode, const BalanceFilter &filter)
{
    // Fixed placeholder names keep the statement's text, and so its prepared
    // form on the connection, the same from one account to the next.
    SqlCondition c(QStringLiteral("KODU = :BALANCE_KODU"), {{QStringLiteral("BALANCE_KODU"), accountCode}});
    if (filter.through.isValid())
        c = c && SqlCondition(QStringLiteral("HTARIH < :BALANCE_BEFORE"),
                              {{QStringLiteral("BALANCE_BEFORE"), platform::civilDateTime(filter.through.addDays(1))}});
    if (!filter.specialCodeFrom.isEmpty())
        c = c && SqlCondition(QStringLiteral("OZELKOD >= :BALANCE_OKOD1"), {{QStringLiteral("BALANCE_OKOD1"), filter.specialCodeFrom}});
    if (!filter.specialCodeTo.isEmpty())
        c = c && SqlCondition(QStringLiteral("OZELKOD <= :BALANCE_OKOD2"), {{QStringLiteral("BALANCE_OKOD2"), filter.specialCodeTo}});
    if (!filter.currency.isEmpty())
        c = c && SqlCondition(QStringLiteral("DOVKOD = :BALANCE_DOVKOD"), {{QStringLiteral("BALANCE_DOVKOD"), filter.currency}});
    return c && filter.rows;
}

// Each side has its own COALESCE because a SUM without matching rows is NULL, and NULL would
// swallow the whole difference. Credits of 300 without any debit give 300 - 0 = 300. The column
// name is pasted into the SQL, so pass literals only.
QString signedSum(const char *column)
{
    return QStringLiteral("COALESCE(SUM(CASE WHEN BA='A' THEN %1 END),0) - COALESCE(SUM(CASE WHEN BA='B' THEN %1 END),0)")
        .arg(QLatin1String(column));
}

} // namespace

double localBalance(core::Session &session, const QString &accountCode, const BalanceFilter &filter)
{
    if (accountCode.trimmed().isEmpty())
        return 0;
    const SqlCondition c = movementsOf(accountCode, filter);
    return session.DBConn
        .scalar(QStringLiteral("SELECT ") + signedSum("TUTARTL") + QStringLiteral(" FROM CARIHAR") + c.where(), c.params())
        .toDouble();
}

AccountBalance accountBalance(core::Session &session, const QString &accountCode, const BalanceFilter &filter)
{
    AccountBalance balance;
    if (accountCode.trimmed().isEmpty())
        return balance;
    const SqlCondition c = movementsOf(accountCode, filter);
    platform::Query q(session.DBConn, QStringLiteral("SELECT DOVKOD, ") + signedSum("TUTAR") + QStringLiteral(" AS BAKIYE, ")
                                          + signedSum("TUTARTL") + QStringLiteral(" AS BAKIYETL FROM CARIHAR") + c.where()
                                          + QStringLiteral(" GROUP BY DOVKOD"));
    q.bind(c.params()).exec();
    const QString local = session.slot<Formats>().DovKod1;
    while (q.next()) {
        const QString code = q.text(QStringLiteral("DOVKOD")).trimmed();
        // Adds instead of assigning, since several groups can end under one key: with DovKod1
        // "TL", a NULL group of 100 and a "TL" group of 50 give 150.
        balance.byCurrency[code.isEmpty() ? local : code] += q.number(QStringLiteral("BAKIYE"));
        balance.local += q.number(QStringLiteral("BAKIYETL"));
    }
    return balance;
}

// The sign is taken apart from the digits: -1250.5 with 2 decimals uses the format ",0.00" and
// gives "1.250,50" with `owes` true.
ShownBalance shownBalance(double balance, int decimals)
{
    const QString format = QStringLiteral(",0.") + QString(decimals, QLatin1Char('0'));
    return {platform::DisplayFormatter::formatNumber(std::abs(core::Yuvarla(decimals, balance)), format),
            core::roundedSign(decimals, balance) < 0};
}

QString balanceText(double balance, int decimals, const QString &currency)
{
    const ShownBalance shown = shownBalance(balance, decimals);
    return shown.amount + QLatin1Char(' ') + currency + (shown.owes ? QStringLiteral(" (B)") : QStringLiteral(" (A)"));
}

QString balanceText(core::Session &session, double balance, const QString &currency)
{
    return balanceText(balance, session.slot<Formats>().CarDec, currency);
}

} // namespace vexa::accounts
