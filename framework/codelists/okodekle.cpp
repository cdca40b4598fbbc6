#include "framework/codelists/okodekle.h"

#include "core/session/session.h"
#include "platform/db/transaction.h"

namespace vexa::framework {

void OkodEkle(core::Session &session, const QString &falan, const QString &okod, const QString &aciklama,
              const QString &ustokod)
{
    // A failed statement would end a caller's transaction on PostgreSQL;
    // rolled back to its savepoint, the caller's work goes on.
    platform::Transaction transaction(session.DBConn);
    session.DBConn.exec(QStringLiteral("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA, USTOKOD) "
                                       "VALUES (:FALAN, :OKOD, :ACIKLAMA, :USTOKOD) ON CONFLICT (FALAN, OKOD) DO NOTHING"),
                        {{QStringLiteral("FALAN"), falan},
                         {QStringLiteral("OKOD"), okod},
                         {QStringLiteral("ACIKLAMA"), aciklama},
                         {QStringLiteral("USTOKOD"), ustokod}});
    transaction.commit();
}

} // namespace vexa::framework
