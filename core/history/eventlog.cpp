/*
 * Adds one row to LOGBILGI per call, on the session's own connection. Taking the new LOGID and
 * inserting the row share one transaction, which is committed as the last step.
 */
#include "core/history/eventlog.h"

#include "core/counters/keys.h"
#include "core/session/session.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"

namespace vexa::core {

namespace {

/// The texts are stored as given; a null text as empty text.
QString stored(const QString &text)
{
    // Qt tells a null QString from an empty one; the literal "" is empty but not null, so the
    // column receives a text value either way.
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

void LogBilgiYaz(Session &session, const QString &dosya, const QString &tip, const QString &xwhere, const QString &xset,
                 const QString &bilgi)
{
    if (dosya.trimmed().isEmpty())
        return;
    // Opened before NoAl so that the number and the row that uses it belong together; an exception
    // from either call leaves before the commit.
    platform::Transaction tx(session.DBConn);
    const double logId = NoAl(session, QStringLiteral("LOGID"), QStringLiteral("LOGBILGI"), QStringLiteral("LOGID"));
    session.DBConn.exec(QStringLiteral("INSERT INTO LOGBILGI (LOGID,TARIH,DOSYA,KULNO,XWHERE,XSET,BILGI,TIP)\n"
                                       "VALUES (:LOGID,:TARIH,:DOSYA,:KULNO,:XWHERE,:XSET,:BILGI,:TIP)"),
                        {{QStringLiteral("LOGID"), logId},
                         {QStringLiteral("TARIH"), platform::civilNow()},
                         {QStringLiteral("DOSYA"), dosya},
                         {QStringLiteral("KULNO"), session.KullaniciKodu},
                         {QStringLiteral("XWHERE"), stored(xwhere)},
                         {QStringLiteral("XSET"), stored(xset)},
                         {QStringLiteral("BILGI"), stored(bilgi)},
                         {QStringLiteral("TIP"), stored(tip)}});
    tx.commit();
}

} // namespace vexa::core
