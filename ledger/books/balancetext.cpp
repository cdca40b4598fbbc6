#include "ledger/books/balancetext.h"

#include "core/text/rounding.h"
#include "platform/data/displayformatter.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

QString balanceText(double balance, BalanceSide side)
{
    const int sign = core::roundedSign(2, balance);
    const QString amount = platform::DisplayFormatter::formatNumber(sign == 0 ? 0.0 : std::abs(balance), BookAmountFormat);
    if (sign == 0)
        return amount;
    const QString letter = sign > 0 ? u"B"_s : u"A"_s;
    if (side == BalanceSide::Letter)
        return amount + u' ' + letter;
    return amount + u" ("_s + letter + u')';
}

} // namespace vexa::ledger
