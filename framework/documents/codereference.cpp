/*
 * Looks up in the field dictionary which table and column a given column's codes refer to,
 * matching names trimmed and in capitals.
 */
#include "framework/documents/codereference.h"

#include "platform/db/query.h"

namespace vexa::framework {

CodeReference codeReference(platform::Database &db, const QString &table, const QString &column)
{
    platform::Query row(db, QStringLiteral("SELECT PDOSYA, PSAHA FROM YSAHA WHERE DOSYA = :DOSYA AND SADI = :SADI"));
    row.exec(
        {{QStringLiteral("DOSYA"), table.trimmed().toUpper()}, {QStringLiteral("SADI"), column.trimmed().toUpper()}});
    // An unlisted column gives empty names, so isSet() is false.
    if (!row.next())
        return {};
    return {row.text(QStringLiteral("PDOSYA")).trimmed().toUpper(),
            row.text(QStringLiteral("PSAHA")).trimmed().toUpper()};
}

} // namespace vexa::framework
