/*
 * Reads version texts into numbers that compare part by part.
 */
#include "schema/versionnumber.h"

#include "schema/schemaversion.h"

#include <QRegularExpression>

namespace vexa::schema {

std::optional<QVersionNumber> parseSchemaVersion(const QString &text)
{
    // Nine digits at most keep each part within an int (999999999 is below 2147483647).
    // "8.1960.01" becomes 8, 1960, 1.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,9})\\.(\\d{1,9})\\.(\\d{1,9})\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return QVersionNumber({match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()});
}

QVersionNumber programSchemaVersion()
{
    // SchemaVersion must keep the three-part form, as the result is dereferenced at once.
    return *parseSchemaVersion(QString::fromLatin1(SchemaVersion));
}

} // namespace vexa::schema
