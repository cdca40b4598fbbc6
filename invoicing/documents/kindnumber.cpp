/*
 * Proposes the next number for a document kind: one overload continues a given prefix, the other
 * takes the prefix from the kind's newest numbered document and calls the first.
 */
#include "invoicing/documents/kindnumber.h"

#include "core/counters/documentnumbers.h"
#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/sqlcondition.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

QString nextNumberOfKind(core::Session &session, const QString &table, const QString &kind, const QString &prefix)
{
    return prefix + core::EvrakNoSiraAl(session, prefix, table, platform::SqlCondition::equals(u"FISTURU"_s, kind));
}

QString nextNumberOfKind(core::Session &session, const QString &table, const QString &kind)
{
    const QString latest =
        session.DBConn
            .scalar(u"SELECT EVRAKNO FROM "_s + table
                        + u" WHERE FISTURU = :FISTURU AND COALESCE(EVRAKNO, '') <> '' ORDER BY FISNO DESC LIMIT 1"_s,
                    {{u"FISTURU"_s, kind}})
            .toString()
            .trimmed();
    // The dash stays in the prefix: "A-000123" gives "A-", while "000123" or an empty result gives
    // no prefix.
    const qsizetype dash = latest.indexOf(u'-');
    return nextNumberOfKind(session, table, kind, dash < 0 ? QString() : latest.left(dash + 1));
}

} // namespace vexa::invoicing
