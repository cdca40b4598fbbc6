#include "documents/deliveries/siparisteslimguncelle.h"

#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"

#include <QStringList>

namespace vexa::documents {

namespace {

/// The kinds of stock line that deliver an order line; returns of both
/// directions add to the delivered quantity like the rest.
const QVariantList deliveringKinds{QStringLiteral("Alış"),           QStringLiteral("Satış"),
                                   QStringLiteral("Konsinye giriş"), QStringLiteral("Konsinye çıkış"),
                                   QStringLiteral("İade alınan"),    QStringLiteral("İade verilen")};

} // namespace

void SiparisTeslimGuncelle(core::Session &session, DocumentLink link, OwnLines own, double documentKey)
{
    platform::Database &db = session.DBConn;
    const QString column = linkColumn(link);
    const platform::SqlParams key{{QStringLiteral("FISNO"), documentKey}};

    // A slip's lines that came with a waybill deliver through the waybill.
    QString recomputed = QStringLiteral("SELECT SIPHNO FROM STOKHAR WHERE COALESCE(%1, 0) = :FISNO").arg(column);
    if (link == DocumentLink::Slip)
        recomputed += QLatin1String(" AND COALESCE(IFISNO, 0) = 0");
    // The states follow every order line the document's stock lines name.
    const QString named = QStringLiteral("SELECT SIPHNO FROM STOKHAR WHERE %1 = :FISNO").arg(column);

    platform::SqlCondition deliveries
        = platform::SqlCondition(QStringLiteral("S.SIPHNO = SIPH.SIPHNO AND COALESCE(S.REFNOK, 0) = 0"))
          && platform::SqlCondition::in(QStringLiteral("S.FISTURU"), deliveringKinds);
    if (own == OwnLines::Excluded)
        deliveries = deliveries && platform::SqlCondition(QStringLiteral("COALESCE(S.%1, 0) <> :FISNO").arg(column));
    const platform::SqlParams params = deliveries.params() + key;

    platform::Transaction tx(db);
    // A unit row without a factor converts like no unit row.
    db.exec(QStringLiteral("UPDATE SIPH SET TESLIMEDILEN = ("
                           "SELECT COALESCE(SUM(CASE WHEN S.BIRIM = SIPH.BIRIM THEN S.MIKTAR "
                           "ELSE (S.MIKTAR * S.BCARPAN) / COALESCE(NULLIF(B.BCARPAN, 0), 1) END), 0) "
                           "FROM STOKHAR S "
                           "LEFT OUTER JOIN STOKBIRIM B ON B.STOKKOD = S.STOKKOD AND B.BIRIM = SIPH.BIRIM "
                           "AND COALESCE(B.MBIRIM, '') = S.BIRIM "
                           "WHERE %1) "
                           "WHERE SIPHNO IN (%2)")
                .arg(deliveries.sql(), recomputed),
            params);
    db.exec(QStringLiteral("UPDATE SIPH SET KAPALI = COALESCE(CASE WHEN TESLIMEDILEN >= MIKTAR THEN 'E' "
                           "WHEN TESLIMEDILEN > 0 AND TESLIMEDILEN < MIKTAR THEN 'K' ELSE 'H' END, 'H') "
                           "WHERE SIPHNO IN (%1)")
                .arg(named),
            key);
    db.exec(QStringLiteral("UPDATE SIPM SET KAPALI = CASE "
                           "WHEN (SELECT COUNT(*) FROM SIPH WHERE SIPH.SIPNO = SIPM.SIPNO AND SIPH.KAPALI = 'K') > 0 THEN 'K' "
                           "WHEN (SELECT COUNT(*) FROM SIPH WHERE SIPH.SIPNO = SIPM.SIPNO AND SIPH.KAPALI = 'E') > 0 "
                           "AND (SELECT COUNT(*) FROM SIPH WHERE SIPH.SIPNO = SIPM.SIPNO AND SIPH.KAPALI = 'H') > 0 THEN 'K' "
                           "WHEN (SELECT COUNT(*) FROM SIPH WHERE SIPH.SIPNO = SIPM.SIPNO AND SIPH.KAPALI = 'E') > 0 THEN 'E' "
                           "ELSE 'H' END "
                           "WHERE SIPNO IN (SELECT SIPNO FROM SIPH WHERE SIPHNO IN (%1))")
                .arg(named),
            key);
    tx.commit();
}

} // namespace vexa::documents
