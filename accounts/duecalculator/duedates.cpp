/*
 * Does the calendar arithmetic for due dates and delays, giving an empty result when a date is
 * missing.
 */
#include "accounts/duecalculator/duedates.h"

#include "framework/grid/displayformats.h"
#include "platform/data/displayformatter.h"

namespace vexa::accounts {

QDate dueDate(const QDate &start, int days)
{
    return start.isValid() ? start.addDays(days) : QDate();
}

QString delayText(const QDate &first, const QDate &second, int decimals)
{
    if (!first.isValid() || !second.isValid())
        return QString();
    // From 10 March to 5 March counts as -5 days.
    return platform::DisplayFormatter::formatNumber(double(first.daysTo(second)), framework::numberFormat(decimals));
}

} // namespace vexa::accounts
