#pragma once

#include "framework/filter/freecondition.h"
#include "platform/db/sqlcondition.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

/// How "Borç/Alacak" treats an account whose balance is 0.
enum class SideTest {
    /// "B" lists debit balances only, "A" credit balances only.
    Strict,
    /// "B" leaves out credit balances, "A" debit balances: 0 passes both.
    ZeroPasses,
};

/// The conditions of the balance lists, as their windows hold them. An
/// empty text, an invalid date and a blank free value add nothing; each side
/// of a range counts alone.
struct BalanceConditions
{
    /// The movement's KODU from … to.
    QString codeFrom;
    QString codeTo;
    /// The movement's HTARIH, whole days.
    QDate from;
    QDate to;
    /// The movement's CVADE, whole days.
    QDate dueFrom;
    QDate dueTo;
    /// The movement's DOVKOD.
    QString currency;
    /// The card's OZELKOD1, OZELKOD2, OZELKOD3.
    QString cardSpecial1;
    QString cardSpecial2;
    QString cardSpecial3;
    /// The movement's OZELKOD.
    QString movementSpecial;
    /// The card's GRKOD from … to, NULL read as the empty text.
    QString groupFrom;
    QString groupTo;
    /// The card's BOLGEKOD.
    QString region;
    /// Conditions on columns of the card.
    QList<framework::FreeCondition> free;
    /// "Min.Tutar TL": its absolute value, when above 0, is the least
    /// absolute local balance listed.
    double minimum = 0;
    /// "Borç/Alacak": "B", "A" or anything else (no condition).
    QString side;
    /// "Bakiyesiz": "H" leaves out the accounts without a balance.
    QString withoutBalance = QStringLiteral("H");
};

/// The movements (CARIHAR A) and cards (KART B) the conditions select,
/// within the user's authorisation codes on the card. Every value bound,
/// the free conditions' columns checked against the card's dictionary.
platform::SqlCondition balanceMovementCondition(core::Session &session, const BalanceConditions &c);

/// The condition on an account's local balance, `net` being the SQL of
/// credits less debits of its movements: with "Bakiyesiz" "H" a balance
/// that rounds to at least one unit of the last of the CarDec decimals;
/// with a minimum, at least its absolute value; "Borç/Alacak" by `side`,
/// where a balance that rounds to 0 counts as 0: a residue of the sums of
/// floating amounts is neither a debit nor a credit balance.
platform::SqlCondition balanceGroupCondition(core::Session &session, const BalanceConditions &c, const QString &net,
                                             SideTest side);

/// The SQL of credits less debits of `amount` over movements aliased A.
QString netAmount(const QString &amount);

} // namespace vexa::accounts
