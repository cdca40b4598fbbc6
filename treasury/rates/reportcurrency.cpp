/*
 * Resolves a report's currency code to its name in DOVIZ, and throws a UserError for the caller to
 * show when there is none.
 */
#include "treasury/rates/reportcurrency.h"

#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/db/turkishtext.h"
#include "platform/usererror.h"
#include "treasury/treasurymessages.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

QString reportCurrencyName(core::Session &session, QString &code)
{
    // The caller's variable is changed before the checks, so it holds the cleaned code even when
    // the call throws.
    code = platform::turkish::toUpper(code.trimmed());
    if (code.isEmpty())
        throw platform::UserError(messages::NoReportCurrency);
    platform::Query q(session.DBConn, u"SELECT DOVADI FROM DOVIZ WHERE DOVKOD = :DOVKOD"_s);
    q.bind(u"DOVKOD"_s, code).exec();
    if (!q.next())
        throw platform::UserError(messages::ReportCurrencyNotFound);
    return q.text(u"DOVADI"_s);
}

} // namespace vexa::treasury
