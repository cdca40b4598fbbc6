#include "core/calendar/calendar.h"

#include "core/session/session.h"
#include "platform/db/query.h"

namespace vexa::core {

bool IsGunuMu(Session &session, const QDate &date)
{
    if (!date.isValid())
        return false;
    // The day as a range, so that a row stored with a time of day still
    // answers for its day.
    platform::Query q(session.DBConn, QStringLiteral("SELECT ISGUN FROM CALGUN WHERE TARIH >= :GUN AND TARIH < :ERTESI "
                                                     "ORDER BY TARIH LIMIT 1"));
    q.bind(QStringLiteral("GUN"), date).bind(QStringLiteral("ERTESI"), date.addDays(1)).exec();
    return q.next() && q.text(QStringLiteral("ISGUN")) == QLatin1String("E");
}

} // namespace vexa::core
