#include "quotations/revisions/revisionapproval.h"

#include "quotations/save/quotationgates.h"

#include "core/connection/connection.h"
#include "core/counters/keys.h"
#include "core/session/session.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

void writeRevisionRows(core::Session &session, double fisno, const QString &personnel)
{
    platform::Database &db = session.DBConn;
    const QString key = approvalKey(fisno);
    const qint64 own = db.scalar(u"SELECT MAX(REFNO) FROM KAYITONAY WHERE DOSYA = 'TEKLIF' AND XWHERE = :XWHERE "
                                 "AND ONAYKOD = 'Y' AND PKODU = :PKODU"_s,
                                 {{u"XWHERE"_s, key}, {u"PKODU"_s, personnel}})
                            .toLongLong();
    const QDateTime now = core::SunucuZamani(session);
    platform::Query insert(db, u"INSERT INTO KAYITONAY (REFNO, ONCEKIREFNO, DOSYA, XWHERE, TARIH, PKODU, ONAYKOD, ACIKLAMA) "
                               "VALUES (:REFNO, :ONCEKIREFNO, 'TEKLIF', :XWHERE, :TARIH, :PKODU, :ONAYKOD, :ACIKLAMA)"_s);
    for (const auto &[step, note] : {std::pair{u""_s, u"Yeni Revizyon"_s}, std::pair{u"-"_s, QString()}})
        insert.exec({{u"REFNO"_s, core::NoAl(session, u"KAYITONAYNO"_s, u"KAYITONAY"_s, u"REFNO"_s)},
                     {u"ONCEKIREFNO"_s, double(own)},
                     {u"XWHERE"_s, key},
                     {u"TARIH"_s, now},
                     {u"PKODU"_s, personnel},
                     {u"ONAYKOD"_s, step},
                     {u"ACIKLAMA"_s, note}});
}

} // namespace vexa::quotations
