#pragma once

#include <QDateTime>
#include <QStringView>
#include <optional>
#include <string_view>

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

/// How many decimals of a second a written date-time carries: the three
/// of our own text ("zzz"), or the one to six of PostgreSQL's, which drops
/// trailing zeros (read to the millisecond).
enum class SecondDecimals { Three, OneToSix };

/// The milliseconds since 1970-01-01 00:00 of the civil date-time written
/// "yyyy-MM-dd", "yyyy-MM-dd HH:mm", "…:ss" or "…:ss.zzz" ("T" may stand
/// for the space), as the servers write them; nullopt for anything else or
/// a date or time that does not exist.
std::optional<qint64> civilMsecs(std::string_view text, SecondDecimals decimals = SecondDecimals::Three);
std::optional<qint64> civilMsecs(QStringView text, SecondDecimals decimals = SecondDecimals::Three);

/// `value` written "yyyy-MM-dd HH:mm:ss.zzz", as the servers are given a
/// date-time (its own fields, whatever its zone); `value` must be valid.
QString civilText(const QDateTime &value);
/// `value` at midnight, written so.
QString civilText(const QDate &value);

/// The civil date-time of such milliseconds.
inline QDateTime civilFromMsecs(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

} // namespace vexa::platform
