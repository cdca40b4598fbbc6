#pragma once

#include <QDateTime>

namespace vexa::platform {

/// The firm's date-times are civil: a calendar date and a time of day
/// without a zone, as the original server kept them. They travel as
/// QDateTime in UTC, which Qt builds, compares and formats without looking
/// up a time zone; nothing converts them to or from the workstation's local
/// time, so a value reads back exactly as it was written wherever the
/// workstation is.
inline QDateTime civilDateTime(const QDate &date, const QTime &time = QTime(0, 0))
{
    return QDateTime(date, time, Qt::UTC);
}

/// The same date and time of day as `value`, civil: a local or offset
/// date-time keeps its fields, not its instant.
inline QDateTime civil(const QDateTime &value)
{
    if (!value.isValid() || value.timeSpec() == Qt::UTC)
        return value;
    return civilDateTime(value.date(), value.time());
}

/// The workstation's wall clock now, civil.
inline QDateTime civilNow()
{
    return civil(QDateTime::currentDateTime());
}

} // namespace vexa::platform
