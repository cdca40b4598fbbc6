/*
 * Splits a quotation's deletion into a part that may speak and a part that only writes. The first
 * refuses or asks, and its result carries the user's choice into the second, which runs inside the
 * delete's transaction. The header dataset must still stand on the same quotation then, because
 * the key and the text of the event row are read from it.
 */
#include "quotations/save/quotationdeletion.h"

#include "quotations/quotationsmessages.h"
#include "quotations/records/quotationrecords.h"
#include "quotations/save/quotationgates.h"

#include "core/checks/codechecks.h"
#include "core/history/eventlog.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/rights/period.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "treasury/plans/paymentplans.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

QuotationDeletion checkQuotationDeletion(core::Session &session, const platform::Dataset &header)
{
    // The first refusal ends the chain, so the user sees one message and not several.
    core::abortUnless(core::DonemKontrol(session, header.fieldByName(u"TARIH"_s).asDateTime()));
    core::abortUnless(core::RefnoKontrol(header.fieldByName(u"FISNO"_s).asFloat()));
    core::abortUnless(onay_kont2(session, header));
    // Asked last, so that nobody is questioned about a deletion that is refused anyway. An answer
    // other than Evet does not stop the deletion; it only keeps the documents.
    return {core::MesajGoster(messages::DeleteDocumentLinks, u"Dikkat"_s, core::MesajTipi::EvetHayir)
            == core::mesajSonucu::Evet};
}

void removeQuotationRows(core::Session &session, const platform::Dataset &header, const QuotationDeletion &deletion)
{
    platform::Database &db = session.DBConn;
    const double fisno = header.fieldByName(u"FISNO"_s).asFloat();
    const platform::SqlParams key{{u"FISNO"_s, fisno}};
    db.exec(u"UPDATE ARZ SET TEKREFNO = 0 WHERE TEKREFNO = :FISNO"_s, key);
    if (deletion.documents)
        db.exec(u"DELETE FROM BELGE WHERE TEKLIFNO = :FISNO"_s, key);
    // The lines themselves are the lines writer's.
    db.exec(u"DELETE FROM TEKHAR WHERE FISNO = :FISNO AND COALESCE(REFNOK, 0) <> 0"_s, key);
    db.exec(u"DELETE FROM TEKLIF_LOG WHERE FISNO = :FISNO AND LOGTIP = 'R'"_s, key);
    db.exec(u"DELETE FROM TEKHAR_LOG WHERE FISNO = :FISNO AND LOGTIP = 'R'"_s, key);
    db.exec(u"DELETE FROM TEKHAROP WHERE FISNO = :FISNO"_s, key);
    treasury::removePaymentPlan(db, u"TEKLIFNO"_s, fisno);
    // Approval rows are found by a text key and not by a FISNO column: quotation 1250 has the
    // XWHERE "FISNO=1250".
    db.exec(u"DELETE FROM KAYITONAY WHERE DOSYA = 'TEKLIF' AND XWHERE = :XWHERE"_s, {{u"XWHERE"_s, approvalKey(fisno)}});
    db.exec(u"DELETE FROM NOTYAZ WHERE YAZIKODU = :YAZIKODU"_s, {{u"YAZIKODU"_s, noteKey(fisno)}});
    // The date and account go into the event text because the header row that holds them is about
    // to be deleted.
    core::LogBilgiYaz(session, u"SERTEKLIF"_s, u"D"_s, u"OLDFISNO="_s + QString::number(fisno, 'f', 0), QString(),
                      u"Tarih: "_s + header.fieldByName(u"TARIH"_s).asDateTime().date().toString(u"dd.MM.yyyy"_s)
                          + u",Müş.K: "_s + header.fieldByName(u"KODU"_s).asString());
}

} // namespace vexa::quotations
