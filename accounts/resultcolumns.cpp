/*
 * Reads one column of a result row as a number, a text or a date and time. Each reader takes a
 * direct path for the storage kinds it expects and falls back to the general value for the rest.
 */
#include "accounts/resultcolumns.h"

#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/resultvalues.h"

namespace vexa::accounts {

double resultNumber(const platform::ResultValues &v, int column)
{
    switch (v.kind(column)) {
    case platform::ResultValues::Kind::Null:
        return 0;
    case platform::ResultValues::Kind::Real:
        return v.real(column);
    case platform::ResultValues::Kind::Integer:
        return double(v.integer(column));
    default:
        return v.value(column).toDouble();
    }
}

QString resultText(const platform::ResultValues &v, int column)
{
    switch (v.kind(column)) {
    case platform::ResultValues::Kind::Null:
        return QString();
    case platform::ResultValues::Kind::Text: {
        const std::string_view bytes = v.utf8(column);
        // The length is passed because a string_view need not end in a zero byte.
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }
    default:
        return v.value(column).toString();
    }
}

QDateTime resultDateTime(const platform::ResultValues &v, int column)
{
    // An empty optional sends the column through the general conversion below.
    if (const std::optional<qint64> msecs = v.civilDateTime(column))
        return platform::civilFromMsecs(*msecs);
    return platform::Query::toDateTime(v.value(column));
}

} // namespace vexa::accounts
