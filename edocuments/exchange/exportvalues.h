#pragma once

#include <QDateTime>
#include <QString>

namespace vexa::edocuments {

/// The values of the accounting package's XML files, written the same on
/// every workstation whatever its regional settings.

/// An amount or quantity: its decimal text in at most 15 significant
/// digits with the Turkish decimal comma, no grouping and no trailing
/// zeros ("1234,56", "1500", "0,3" for 0.1 + 0.2, "0" for -0).
QString exportNumber(double value);

/// A VAT rate as the nearest whole number ("18" for 17.6).
QString exportWhole(double value);

/// The date and time the files write for `value`: a missing one is the
/// zero date-time, 30.12.1899 00:00:00.
QDateTime exportMoment(const QDateTime &value);

/// DD.MM.YYYY.
QString exportDate(const QDateTime &value);
/// HH:NN:SS.
QString exportTime(const QDateTime &value);
/// Two digits ("07").
QString twoDigits(int value);

/// Whole days from `from` to `to` (the part after the point dropped), 0 when
/// `to` is earlier or missing.
int wholeDaysAfter(const QDateTime &from, const QDateTime &to);

} // namespace vexa::edocuments
