/*
 * Keeps the follow-up record of an order line in SIPTAKIPH and supplies the two statements that
 * split the steps of a process type into open and recorded ones. A step is open while no SIPTAKIPH
 * row of the line carries its ISLEMSIRA. Recording it therefore moves it from the first
 * statement's result to the second's, and removing its last row brings it back.
 */
#include "orders/followup/followupsteps.h"

#include "core/counters/keys.h"
#include "core/session/session.h"
#include "platform/db/database.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace vexa::orders {

QString stepsToDoStatement()
{
    return u"SELECT T.ISLEMSIRA, T.ISLEMADI, T.ISLEMYZD FROM SIPTISLEM T WHERE T.ISLEMTIPI = :ISLEMTIPI "
           u"AND NOT EXISTS (SELECT 1 FROM SIPTAKIPH P WHERE P.SIPHNO = :SIPHNO AND P.ISLEMSIRA = T.ISLEMSIRA) "
           u"ORDER BY T.ISLEMSIRA"_s;
}

QString stepsDoneStatement()
{
    // REFNO settles the order when the same ISLEMSIRA was recorded more than once for the line.
    return u"SELECT REFNO, ISLEMSIRA, ISLEMADI, ISLEMYZD, TARIH, SAAT FROM SIPTAKIPH WHERE SIPHNO = :SIPHNO "
           u"ORDER BY ISLEMSIRA, REFNO"_s;
}

void recordFollowUpStep(core::Session &session, const FollowUpLine &line, int sira, const QString &name, int percent)
{
    // Leaves before a REFNO is drawn, so an unnumbered step uses up no key.
    if (sira <= 0)
        return;
    const QString time = session.DBConn.serverNow().time().toString(u"HH:mm"_s);
    const double refno = core::NoAl(session, u"SIPTAKIPHREFNO"_s, u"SIPTAKIPH"_s, u"REFNO"_s);
    session.DBConn.exec(u"INSERT INTO SIPTAKIPH (REFNO, SIPNO, SIPHNO, ISLEMSIRA, ISLEMADI, ISLEMYZD, KAPALI, TARIH, SAAT) "
                        u"VALUES (:REFNO, :SIPNO, :SIPHNO, :ISLEMSIRA, :ISLEMADI, :ISLEMYZD, 'H', :TARIH, :SAAT)"_s,
                        {{u"REFNO"_s, refno},
                         {u"SIPNO"_s, line.nSipNo},
                         {u"SIPHNO"_s, line.nSipHNo},
                         {u"ISLEMSIRA"_s, sira},
                         {u"ISLEMADI"_s, name.left(50)},
                         {u"ISLEMYZD"_s, percent},
                         {u"TARIH"_s, QDateTime(session.Bugun, QTime(0, 0))},
                         {u"SAAT"_s, time}});
}

void removeFollowUpStep(core::Session &session, double refno)
{
    session.DBConn.exec(u"DELETE FROM SIPTAKIPH WHERE REFNO = :REFNO"_s, {{u"REFNO"_s, refno}});
}

} // namespace vexa::orders
