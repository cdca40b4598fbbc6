#include "core/rights/period.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/db/query.h"

namespace vexa::core {

void AktifDonemYukle(Session &session)
{
    session.DonemBaslangic = QDate();
    session.DonemBitis = QDate();
    // At most one period is active; the order only makes a broken table
    // give the same answer on every workstation.
    platform::Query q(session.DBConn,
                      QStringLiteral("SELECT DBASTAR, DBITTAR FROM DONEM WHERE AKTIF = 'E' ORDER BY DONEMKOD"));
    q.exec();
    if (!q.next()) {
        UyariGoster(QStringLiteral("Aktif dönem belirtilmemiş"));
        return;
    }
    // The bounds are days: a start stored with a time of day still admits
    // that whole day.
    session.DonemBaslangic = q.dateTime(QStringLiteral("DBASTAR")).date();
    session.DonemBitis = q.dateTime(QStringLiteral("DBITTAR")).date();
}

bool DonemKontrol(const Session &session, const QDate &date)
{
    const QDate &from = session.DonemBaslangic;
    const QDate &to = session.DonemBitis;
    if (from.isValid() && to.isValid() && date.isValid() && date >= from && date <= to)
        return true;
    UyariGoster(QStringLiteral("Dönem dışı, işlem yapamazsınız"));
    return false;
}

} // namespace vexa::core
