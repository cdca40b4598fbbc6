/*
 * Formats numbers, dates and times as text without using the locale. The date and time functions
 * go through exportMoment, so a missing value gets the zero date-time, and twoDigits does the
 * padding.
 */
#include "edocuments/exchange/exportvalues.h"

#include "core/text/rounding.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

QString exportNumber(double value)
{
    // Infinity and NaN have no decimal text, so they are written as 0.
    if (!std::isfinite(value))
        return u"0"_s;
    // Fifteen significant digits, as a double holds them; below 0.0001,
    // where that form takes an exponent, fifteen decimals.
    QString text = std::abs(value) >= 1e-4 ? QString::number(value, 'g', 15) : QString::number(value, 'f', 15);
    // From 1e15 on, the first form takes an exponent, so 1e15 is written again as
    // 1000000000000000.
    if (text.contains(u'e'))
        text = QString::number(value, 'f', 0);
    // Only zeros after a point may go; without this test 1500 would shrink to 15.
    if (text.contains(u'.')) {
        qsizetype end = text.size();
        while (text.at(end - 1) == u'0')
            --end;
        if (text.at(end - 1) == u'.')
            --end;
        text.truncate(end);
    }
    // Also reached by tiny negatives such as -1e-20, whose fifteen decimals are all zero.
    if (text == u"-0"_s)
        return u"0"_s;
    text.replace(u'.', u',');
    return text;
}

QString exportWhole(double value)
{
    return QString::number(core::TamYuvarla(value));
}

QDateTime exportMoment(const QDateTime &value)
{
    return value.isValid() ? value : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString exportDate(const QDateTime &value)
{
    const QDate day = exportMoment(value).date();
    return u"%1.%2.%3"_s.arg(twoDigits(day.day()), twoDigits(day.month())).arg(day.year());
}

QString exportTime(const QDateTime &value)
{
    const QTime time = exportMoment(value).time();
    return u"%1:%2:%3"_s.arg(twoDigits(time.hour()), twoDigits(time.minute()), twoDigits(time.second()));
}

QString twoDigits(int value)
{
    return u"%1"_s.arg(value, 2, 10, QLatin1Char('0'));
}

int wholeDaysAfter(const QDateTime &from, const QDateTime &to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    // 34 hours are 1.41 days and count as 1.
    const double days = double(from.msecsTo(to)) / 86400000.0;
    return days < 0 ? 0 : int(std::floor(days));
}

} // namespace vexa::edocuments
