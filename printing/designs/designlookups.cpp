/*
 * Prepares lookup requests over the dictionary tables without running them. tableLookup() uses
 * fixed names, while fieldLookup() first passes its table through dictionaryTable() and builds
 * nothing if that finds no match.
 */
#include "printing/designs/designlookups.h"

#include "core/session/session.h"
#include "platform/db/database.h"

namespace vexa::printing {

using namespace Qt::StringLiterals;

framework::LookupRequest tableLookup(const QString &current)
{
    framework::LookupRequest request;
    request.table = u"YDOSYAL"_s;
    request.order = u"DOSYA"_s;
    request.keyField = u"DOSYA"_s;
    request.searchText = current;
    return request;
}

std::optional<framework::LookupRequest> fieldLookup(core::Session &session, const QString &table, const QString &current)
{
    const QString known = dictionaryTable(session, table);
    if (known.isEmpty())
        return std::nullopt;
    framework::LookupRequest request;
    request.table = u"YSAHA"_s;
    // Filters by the checked spelling and not by the caller's text: " abc " becomes "ABC".
    request.condition = platform::SqlCondition::equals(u"DOSYA"_s, known);
    request.order = u"SADI"_s;
    request.keyField = u"SADI"_s;
    request.searchText = current;
    return request;
}

QString dictionaryTable(core::Session &session, const QString &name)
{
    // QString::toUpper() ignores the locale, so "i" becomes "I" even on a Turkish system. A blank
    // name returns below without a query.
    const QString table = name.trimmed().toUpper();
    if (table.isEmpty())
        return QString();
    // The name travels as a bound value, never as part of the SQL text.
    const int found = session.DBConn
                          .scalar(u"SELECT COUNT(*) FROM YDOSYAL WHERE DOSYA = :DOSYA"_s, {{u"DOSYA"_s, table}})
                          .toInt();
    return found > 0 ? table : QString();
}

} // namespace vexa::printing
