#include "core/users/personnel.h"

#include "core/session/session.h"
#include "platform/db/query.h"

namespace vexa::core {

QString PersKoduAl(Session &session)
{
    // A user should have one personnel row; the order makes a doubled one
    // give the same answer everywhere.
    platform::Query q(session.DBConn,
                      QStringLiteral("SELECT PKODU FROM PERS WHERE KNO = :KNO ORDER BY PKODU LIMIT 1"));
    q.bind(QStringLiteral("KNO"), session.KullaniciKodu).exec();
    return q.next() ? q.text(QStringLiteral("PKODU")) : QString();
}

} // namespace vexa::core
