/*
 * Gathers everything a despatch advice is written from into one DespatchSources, using five
 * separate queries. All but the firm's are keyed by the waybill number. The header comes first
 * because without it nothing else has meaning; the account, lines and driver are then found by
 * joining from the waybill's own rows.
 */
#include "edocuments/ewaybill/despatchsources.h"

#include "platform/usererror.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

DespatchSources readDespatchSources(core::Session &session, double fisno)
{
    const platform::SqlParams key{{u"FISNO"_s, fisno}};
    DespatchSources sources;
    // The Turkish type names are bound as parameters, and XFISTURU turns them into plain codes,
    // with "--" for every other type.
    sources.header = firstSourceRow(session,
                                    u"SELECT I.*, CASE WHEN I.FISTURU = :SATIS THEN 'SATIS' WHEN I.FISTURU = :IADE "
                                    "THEN 'IADE' ELSE '--' END AS XFISTURU FROM IRSM I WHERE I.FISNO = :FISNO"_s,
                                    {{u"SATIS"_s, u"Satış"_s}, {u"IADE"_s, u"İade verilen"_s}, {u"FISNO"_s, fisno}});
    if (sources.header.isEmpty())
        throw platform::UserError(u"İrsaliye bulunamadı"_s);
    sources.account =
        firstSourceRow(session, u"SELECT K.* FROM IRSM I JOIN KART K ON K.KODU = I.KODU WHERE I.FISNO = :FISNO"_s, key);
    // The outer join keeps a line whose STOKKOD has no STOK card; its CINSI is then null.
    sources.lines = sourceRows(session,
                               u"SELECT S.*, K.CINSI FROM STOKHAR S LEFT OUTER JOIN STOK K ON K.STOKKOD = S.STOKKOD "
                               "WHERE S.IFISNO = :FISNO ORDER BY S.REFNO"_s,
                               key);
    sources.firm = firstSourceRow(session, u"SELECT * FROM SERVIS"_s, {});
    sources.driver = firstSourceRow(
        session, u"SELECT P.ADSOYAD, P.KIMLIKNO FROM IRSM I JOIN PERS P ON P.PKODU = I.TEPKODU WHERE I.FISNO = :FISNO"_s,
        key);
    return sources;
}

} // namespace vexa::edocuments
