/*
 * Reads one column of the current result row as a double, a QString or a QDateTime, trying the
 * typed getters first so that only the remaining cases convert through a QVariant.
 */
#include "platform/db/resultcolumns.h"

#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/resultvalues.h"

namespace vexa::platform {

double resultNumber(const ResultValues &v, int column)
{
    switch (v.kind(column)) {
    case ResultValues::Kind::Null:
        return 0;
    case ResultValues::Kind::Real:
        return v.real(column);
    case ResultValues::Kind::Integer:
        return double(v.integer(column));
    default:
        return v.value(column).toDouble();
    }
}

QString resultText(const ResultValues &v, int column)
{
    switch (v.kind(column)) {
    case ResultValues::Kind::Null:
        return QString();
    case ResultValues::Kind::Text: {
        const std::string_view bytes = v.utf8(column);
        // Copies the bytes, which the driver may reuse for the next row.
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }
    default:
        return v.value(column).toString();
    }
}

QDateTime resultDateTime(const ResultValues &v, int column)
{
    // No value here means NULL as well as a date-time in another form; toDateTime() tells the two
    // apart.
    if (const std::optional<qint64> msecs = v.civilDateTime(column))
        return civilFromMsecs(*msecs);
    return Query::toDateTime(v.value(column));
}

} // namespace vexa::platform
