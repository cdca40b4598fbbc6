/*
 * Recomputes the met quantity and state of the requests that a document's stock lines name. One
 * sub-select of request keys drives both updates, and the second reads the KARSILANAN the first
 * has just written, so they cannot change places.
 */
#include "documents/deliveries/talepkarsilamaguncelle.h"

#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace vexa::documents {

void TalepKarsilamaGuncelle(core::Session &session, DocumentLink link, OwnLines own, double documentKey)
{
    platform::Database &db = session.DBConn;
    const QString column = linkColumn(link);
    const platform::SqlParams key{{QStringLiteral("FISNO"), documentKey}};
    const QString requests
        = QStringLiteral("SELECT TALEPNO FROM STOKHAR WHERE COALESCE(%1, 0) = :FISNO AND COALESCE(TALEPNO, 0) > 0").arg(column);
    // Only the sum leaves the document out; the requests are still found through its stock lines,
    // so this must run while those are stored.
    const QString leftOut
        = own == OwnLines::Excluded ? QStringLiteral(" AND COALESCE(S.%1, 0) <> :FISNO").arg(column) : QString();

    platform::Transaction tx(db);
    // Stock lines of 2 times 12 and 5 times 1 give 29: against a MIKTAR of 30 the request becomes
    // "K", and with 1 cancelled it becomes "E".
    db.exec(QStringLiteral("UPDATE TALEP SET KARSILANAN = ("
                           "SELECT COALESCE(SUM(S.MIKTAR * S.BCARPAN), 0) FROM STOKHAR S "
                           "WHERE S.TALEPNO = TALEP.REFNO AND COALESCE(S.REFNOK, 0) = 0%1) "
                           "WHERE REFNO IN (%2)")
                .arg(leftOut, requests),
            key);
    // A request nobody cancelled from has a NULL IPTALEDILEN; it counts 0.
    db.exec(QStringLiteral("UPDATE TALEP SET KAPALI = CASE "
                           "WHEN KARSILANAN + COALESCE(IPTALEDILEN, 0) >= MIKTAR THEN 'E' "
                           "WHEN KARSILANAN + COALESCE(IPTALEDILEN, 0) > 0 "
                           "AND KARSILANAN + COALESCE(IPTALEDILEN, 0) < MIKTAR THEN 'K' "
                           "ELSE 'H' END "
                           "WHERE REFNO IN (%1)")
                .arg(requests),
            key);
    tx.commit();
}

} // namespace vexa::documents
