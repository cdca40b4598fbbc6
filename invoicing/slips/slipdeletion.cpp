/*
 * Checks whether a slip may be deleted and then clears what other tables hold about it, in two
 * steps that share nothing but the stored header row. The first step may tell and ask, so it
 * belongs before the transaction; the second writes without asking and doesn't repeat those tests.
 * Both take the slip's FISNO from the header and find the related rows by it. Within the second
 * step the order matters, because some rows can be found only through lines that a later statement
 * deletes.
 */
#include "invoicing/slips/slipdeletion.h"

#include "invoicing/invoicingmessages.h"
#include "invoicing/postings/bankposting.h"

#include "accounts/movements/accountmovements.h"
#include "core/checks/codechecks.h"
#include "core/history/eventlog.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/rights/period.h"
#include "core/session/session.h"
#include "documents/deliveries/siparisteslimguncelle.h"
#include "documents/deliveries/talepkarsilamaguncelle.h"
#include "ledger/ledgerchecks.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "stock/serials/serialnumbers.h"
#include "treasury/cash/cashlines.h"
#include "treasury/plans/paymentplans.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

double number(const platform::Dataset &header, const QString &field)
{
    return header.fieldByName(field).asFloat();
}

// Writes a key in full, without decimals or exponent: 1234567 gives "1234567", where Qt's default
// of six significant digits would give "1.23457e+06".
QString keyText(double key)
{
    return QString::number(key, 'f', 0);
}

/// The stored serials of the slip's own and derived lines; a waybill's
/// lines keep theirs.
void removeSerials(core::Session &session, double fisno, const QString &kind)
{
    platform::MemoryDataset stored;
    stored.addField(u"STHARREFNO"_s, platform::FieldType::Float);
    stored.open();
    // DISTINCT lists a line once however many serials it has. The join finds the lines by FISNO,
    // so this must run before they are deleted. A null IFISNO counts as 0, which marks a line that
    // belongs to no waybill.
    platform::Query q(session.DBConn, u"SELECT DISTINCT S.STHARREFNO FROM STOKHAR_SNO S JOIN STOKHAR H ON H.REFNO = "
                                      "S.STHARREFNO WHERE H.FISNO = :FISNO AND COALESCE(H.IFISNO, 0) = 0"_s);
    q.exec({{u"FISNO"_s, fisno}});
    while (q.next()) {
        stored.append();
        stored.fieldByName(u"STHARREFNO"_s).setValue(q.value(0));
        stored.post();
    }
    stock::SeriNoSil(session, stock::SerialKey::Refno, stored, stored, stock::SerialLines::All);
    if (kind == QLatin1String("Montaj Fişi"))
        stock::SeriNoFisSil(session, u"G"_s, fisno);
    else if (kind == QLatin1String("Demontaj Fişi"))
        stock::SeriNoFisSil(session, u"C"_s, fisno);
}

} // namespace

// The refusals come first and the question last, so the user isn't asked about a slip that one of
// these checks would turn down anyway.
void checkSlipDeletion(core::Session &session, const platform::Dataset &header)
{
    if (header.fieldByName(u"KAPALI"_s).asString() == QLatin1String("E"))
        core::refuse(session, messages::SlipClosed, u"Uyarı"_s);
    core::abortUnless(core::DonemKontrol(session, header.fieldByName(u"TARIH"_s).asDateTime()));
    const double fisno = number(header, u"FISNO"_s);
    core::abortUnless(core::RefnoKontrol(fisno));
    core::abortUnless(ledger::MuhasebeFisKontrol(session, number(header, u"MHFISNO"_s)));
    // MIN gives one row even when no waybill matches, with null as its value; the null test then
    // skips the question.
    const QVariant waybill = session.DBConn.scalar(
        u"SELECT MIN(FISNO) FROM IRSM WHERE FATFISNO = :FATFISNO"_s, {{u"FATFISNO"_s, fisno}});
    if (!waybill.isNull()
        && core::MesajGoster(messages::InvoiceHasWaybill + u"\n\nİrs.Ref.No: "_s + keyText(waybill.toDouble()),
                             u"Uyarı"_s, core::MesajTipi::EvetHayir)
               != core::mesajSonucu::Evet)
        throw platform::Abort();
}

void removeSlipRows(core::Session &session, const platform::Dataset &header)
{
    platform::Database &db = session.DBConn;
    const double fisno = number(header, u"FISNO"_s);
    const platform::SqlParams key{{u"FISNO"_s, fisno}};
    const QString kind = header.fieldByName(u"FISTURU"_s).asString().trimmed();

    db.exec(u"UPDATE ARZ SET FATREFNO = 0 WHERE FATREFNO = :FISNO"_s, key);
    removeSerials(session, fisno, kind);
    // The slip's lines are still in STOKHAR here, so both recomputations are told to leave them
    // out and count as if they were already gone.
    documents::SiparisTeslimGuncelle(session, documents::DocumentLink::Slip, documents::OwnLines::Excluded, fisno);
    documents::TalepKarsilamaGuncelle(session, documents::DocumentLink::Slip, documents::OwnLines::Excluded, fisno);
    // Must come before the next update, which takes every line still carrying this FISNO. For slip
    // 500, a line with IFISNO 0 is deleted here, while one with IFISNO 70 stays and then gets
    // FISNO 0 and the kind of waybill 70. The other way round, the slip's own lines would lose
    // their FISNO and escape the delete.
    db.exec(u"DELETE FROM STOKHAR WHERE FISNO = :FISNO AND COALESCE(IFISNO, 0) = 0"_s, key);
    // Each line goes back to its own waybill with that waybill's kind.
    db.exec(u"UPDATE STOKHAR SET FISNO = 0, FISTURU = (SELECT IRSM.FISTURU FROM IRSM WHERE IRSM.FISNO = STOKHAR.IFISNO) "
            "WHERE FISNO = :FISNO"_s,
            key);
    db.exec(u"UPDATE IRSM SET FATFISNO = 0 WHERE FATFISNO = :FISNO"_s, key);
    accounts::AccountMovements(session).remove(accounts::MovementSource::linked(u"F"_s, u"FISNO"_s, fisno));
    treasury::removePaymentPlan(db, u"FATNO"_s, fisno);
    // An OFISNO of 0 means there is no slip to reopen. Setting KAPALI to 'H' also lifts the "E"
    // for which checkSlipDeletion refuses a slip.
    if (const double closedSlip = number(header, u"OFISNO"_s); closedSlip > 0)
        db.exec(u"UPDATE STKFIS SET KAPALI = 'H' WHERE FISNO = :OFISNO"_s, {{u"OFISNO"_s, closedSlip}});
    treasury::KasaHarSil(session, u"C"_s, number(header, u"KAPCREFNO"_s));
    removeBankPayment(session, number(header, u"KAPBREFNO"_s));
    db.exec(u"DELETE FROM KAYITONAYEF WHERE DOSYA = 'STKFIS' AND FISNO = :FISNO"_s, key);
    const QDateTime date = header.fieldByName(u"TARIH"_s).asDateTime();
    // The texts come from the header dataset passed in, not from a new read of STKFIS, so the
    // event can still be described once the stored row is deleted.
    core::LogBilgiYaz(session, u"SERFATURA"_s, u"D"_s, u"OLDFISNO="_s + keyText(fisno), QString(),
                      u"STKFIS FişTür: "_s + header.fieldByName(u"FISTURU"_s).asString() + u",Tarih: "_s
                          + date.date().toString(u"dd.MM.yyyy"_s) + u",Müş.K: "_s
                          + header.fieldByName(u"KODU"_s).asString());
}

} // namespace vexa::invoicing
