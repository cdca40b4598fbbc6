#pragma once

#include <QDate>
#include <QString>

namespace vexa::accounts {

/// "Vade Hesabı": the day `days` calendar days after `start` (before it
/// for a negative number); invalid without a start.
QDate dueDate(const QDate &start, int days);

/// "Gecikme Hesabı": the days from `first` to `second` (negative when the
/// second lies before), with `decimals` decimals and Turkish separators
/// ("1.012,00"); empty while either date is missing.
QString delayText(const QDate &first, const QDate &second, int decimals);

} // namespace vexa::accounts
