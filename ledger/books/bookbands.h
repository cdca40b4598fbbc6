#pragma once

#include "ledger/books/balancetext.h"
#include "platform/data/displayformatter.h"
#include "platform/report/band.h"

namespace vexa::ledger {

/// A bold text of a book's band.
inline platform::report::TextItem &boldText(platform::report::Band &band, const QRectF &box,
                                            platform::report::TextContent content)
{
    platform::report::TextItem &t = band.addText(box, std::move(content));
    t.font.setBold(true);
    return t;
}

inline platform::report::TextItem &rightAligned(platform::report::TextItem &t)
{
    t.alignment = Qt::AlignRight;
    return t;
}

/// The debit and credit a book adds up for an account or a day.
struct SideTotals
{
    double debit = 0;
    double credit = 0;
};

/// An amount as the books print it.
inline QString amountText(double value)
{
    return platform::DisplayFormatter::formatNumber(value, BookAmountFormat);
}

} // namespace vexa::ledger
