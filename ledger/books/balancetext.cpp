/*
 * Turns a signed balance into the text the books print, with the sign shown as a side letter.
 */
#include "ledger/books/balancetext.h"

#include "core/text/rounding.h"
#include "platform/data/displayformatter.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

QString balanceSide(double balance, BalanceSide side)
{
    // The sign is taken after rounding to two decimals, so 0.001 has no side.
    const int sign = core::roundedSign(2, balance);
    if (sign == 0)
        return QString();
    const QString letter = sign > 0 ? u"B"_s : u"A"_s;
    return side == BalanceSide::Letter ? letter : u'(' + letter + u')';
}

QString balanceText(double balance, BalanceSide side)
{
    // An empty side also sets the amount to zero, so -0.001 cannot print a minus sign; -12.5 gives
    // "12,50 A".
    const QString marked = balanceSide(balance, side);
    const QString amount
        = platform::DisplayFormatter::formatNumber(marked.isEmpty() ? 0.0 : std::abs(balance), BookAmountFormat);
    return marked.isEmpty() ? amount : amount + u' ' + marked;
}

} // namespace vexa::ledger
