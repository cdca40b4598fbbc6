/*
 * Tests whether a waybill may be deleted and clears away the rows in other tables that hang on its
 * key; the IRSM row itself is not deleted here. Both steps ask storedInvoiceOf, which reads the
 * database, because the FATFISNO of the header passed in may be out of date.
 */
#include "invoicing/waybills/save/waybilldeletion.h"

#include "invoicing/invoicingmessages.h"
#include "invoicing/waybills/save/waybillsave.h"

#include "core/checks/codechecks.h"
#include "core/history/eventlog.h"
#include "core/messages/refusal.h"
#include "core/rights/period.h"
#include "core/session/session.h"
#include "documents/deliveries/siparisteslimguncelle.h"
#include "documents/deliveries/talepkarsilamaguncelle.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

double number(const platform::Dataset &header, const QString &field)
{
    return header.fieldByName(field).asFloat();
}

} // namespace

void checkWaybillDeletion(core::Session &session, const platform::Dataset &header)
{
    const double fisno = number(header, u"FISNO"_s);
    if (storedInvoiceOf(session, fisno) > 0)
        core::refuse(session, messages::InvoicedWaybillNotDeleted);
    core::abortUnless(core::DonemKontrol(session, header.fieldByName(u"TARIH"_s).asDateTime()));
    core::abortUnless(core::RefnoKontrol(fisno));
}

void removeWaybillRows(core::Session &session, const platform::Dataset &header)
{
    platform::Database &db = session.DBConn;
    const double fisno = number(header, u"FISNO"_s);
    if (storedInvoiceOf(session, fisno) > 0)
        core::refuse(session, messages::InvoicedWaybillNotDeleted);
    const platform::SqlParams key{{u"IFISNO"_s, fisno}};
    const documents::DocumentLink link = documents::DocumentLink::Waybill;

    // The serials go first: they are found through the REFNO of the lines, which the later delete
    // removes. The test IFISNO > 0 keeps a key of 0 from matching the lines that belong to no
    // waybill.
    db.exec(u"DELETE FROM STOKHAR_SNO WHERE STHARREFNO IN (SELECT REFNO FROM STOKHAR WHERE IFISNO = :IFISNO AND IFISNO > 0)"_s,
            key);
    // The waybill's lines are still stored at this point, hence OwnLines::Excluded for both
    // recomputations.
    documents::SiparisTeslimGuncelle(session, link, documents::OwnLines::Excluded, fisno);
    documents::TalepKarsilamaGuncelle(session, link, documents::OwnLines::Excluded, fisno);
    db.exec(u"DELETE FROM STOKHAR WHERE IFISNO = :IFISNO AND IFISNO > 0"_s, key);
    db.exec(u"UPDATE ARZ SET IREFNO = 0, AKTAR = '' WHERE IREFNO = :IFISNO"_s, key);
    db.exec(u"DELETE FROM KAYITONAYEF WHERE DOSYA = 'IRSM' AND FISNO = :IFISNO"_s, key);
    // The key is written in plain digits; by default QString::number would turn 1234567 into
    // 1.23457e+06.
    core::LogBilgiYaz(session, u"SERIRSM"_s, u"D"_s, u"OLDFISNO="_s + QString::number(fisno, 'f', 0), QString(),
                      u"FişTür: "_s + header.fieldByName(u"FISTURU"_s).asString() + u",Tarih: "_s
                          + header.fieldByName(u"TARIH"_s).asDateTime().date().toString(u"dd.MM.yyyy"_s)
                          + u",Müş.K: "_s + header.fieldByName(u"KODU"_s).asString());
}

} // namespace vexa::invoicing
