/*
 * Checks a table or field name before it goes into SQL text, and returns it as a dialect
 * identifier.
 */
#include "shell/schema/sqlname.h"

#include "platform/db/sqldialect.h"
#include "platform/usererror.h"

#include <QRegularExpression>

namespace vexa::shell::sqlname {

QString checked(const QString &name)
{
    // An empty name fails, since the first character is required.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!pattern.match(name).hasMatch())
        throw platform::UserError(QStringLiteral("Geçersiz tablo veya alan adı: %1").arg(name));
    return platform::SqlDialect::identifier(name);
}

} // namespace vexa::shell::sqlname
