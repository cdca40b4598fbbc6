/*
 * Turns values into SQL literal text. Field values and date-times that need quotes end in
 * SqlMetin, which keeps the quoting rule in one place; TarihMetin alone gives bare text.
 */
#include "core/dictionary/sqlliterals.h"

#include "platform/data/field.h"
#include "platform/db/civiltime.h"

namespace vexa::core {

// For example, it's becomes 'it''s'. The replacement works on a copy, so the caller's text stays
// as it was.
QString SqlMetin(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

QString SqlTarih(const QDate &date)
{
    return SqlTarihSaat(platform::civilDateTime(date));
}

QString SqlTarihSaat(const QDateTime &dateTime)
{
    return SqlMetin(dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1String(".000"));
}

QString TarihMetin(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString AlanSqlDeger(const platform::Field &field)
{
    if (field.isNull())
        return QStringLiteral("NULL");
    switch (field.type()) {
    case platform::FieldType::Float:
        // Fifteen significant digits write 0.1 as 0.1, without its binary rounding error; a very
        // large value such as 1e20 comes out with an exponent.
        return QString::number(field.asFloat(), 'g', 15);
    case platform::FieldType::Integer:
        return QString::number(field.asInteger());
    case platform::FieldType::Boolean:
        return field.asBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    case platform::FieldType::DateTime:
        return SqlTarihSaat(field.asDateTime());
    default:
        return SqlMetin(field.asString());
    }
}

} // namespace vexa::core
