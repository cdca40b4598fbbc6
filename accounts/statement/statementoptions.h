#pragma once

#include <QDate>
#include <QString>

namespace vexa::accounts {

/// Which day's rates convert a movement in a single-currency statement.
enum class RateDate {
    /// Each movement's own date ("İşlem Tarihi").
    MovementDate,
    /// The working date, for every movement ("Bugün").
    Today,
};

/// What a statement run covers and how it prints; an empty text adds no
/// condition. The special-code range and the currency bound the carried-
/// forward amounts and the movements alike.
struct StatementOptions
{
    /// The period, both days included; an invalid day leaves that side open.
    QDate from;
    QDate to;
    /// KART.KODU from … to.
    QString codeFrom;
    QString codeTo;
    /// CARIHAR.OZELKOD from … to.
    QString specialCodeFrom;
    QString specialCodeTo;
    /// Only the movements in this DOVKOD.
    QString currency;
    /// The stock lines under each invoice movement.
    bool invoiceDetails = false;
    /// The stock lines' descriptions at their full height.
    bool fullDescriptions = false;
    /// Every amount converted into `reportCurrency`.
    bool singleCurrency = false;
    QString reportCurrency;
    RateDate rateDate = RateDate::MovementDate;

    /// The one account of a statement whose range is a single code, else empty.
    QString singleAccount() const
    {
        const QString first = codeFrom.trimmed();
        return !first.isEmpty() && first == codeTo.trimmed() ? first : QString();
    }
};

} // namespace vexa::accounts
