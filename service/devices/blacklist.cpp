/*
 * Looks a serial number up in TEKNIKT_KLST and shows the warning itself before it answers.
 */
#include "service/devices/blacklist.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::service {

bool KaraListeKontrol(core::Session &session, const QString &serialNo)
{
    if (serialNo.trimmed().isEmpty())
        return false;
    platform::Query q(session.DBConn, u"SELECT ACIKLAMA FROM TEKNIKT_KLST WHERE SERINO = :SERINO"_s);
    q.bind(u"SERINO"_s, serialNo).exec();
    // The first row decides; a number listed twice is warned of once, with that row's ACIKLAMA.
    if (!q.next())
        return false;
    core::UyariGoster(serialNo + u" seri no \"KARA LİSTE\"'de mevcut !!!\r\n\r\n"_s + q.text(u"ACIKLAMA"_s));
    return true;
}

} // namespace vexa::service
