/*
 * Carries out the order-specific part of deleting an order, in three calls. checkOrderDeletion
 * runs before the transaction, may ask the user and returns the answer; guardOrderDeletion repeats
 * the delivered-line test inside the transaction under a lock; removeOrderRows takes that answer
 * and clears the rows that refer to the order. The calls share no state but the header, from which
 * each reads SIPNO, so it must stay on the same record throughout.
 */
#include "orders/save/orderdeletion.h"

#include "orders/ordersmessages.h"

#include "core/checks/codechecks.h"
#include "core/history/eventlog.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/rights/period.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "documents/deliveries/deliveryguard.h"
#include "documents/deliveries/siparisteslimguncelle.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/database.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

// Format 'f' with no decimals keeps the number whole: 1234567 gives "SIPARIS~1234567". The default
// format would give 1.23457e+06, the same key for 1234567 and 1234568.
QString orderNoteKey(double sipno)
{
    return u"SIPARIS~"_s + QString::number(sipno, 'f', 0);
}

namespace {

/// A line of the order delivered as stored: refused, by a message before a
/// transaction and by a UserError inside one.
void refuseDelivered(core::Session &session, double sipno)
{
    if (session.DBConn.scalar(u"SELECT COUNT(*) FROM SIPH WHERE SIPNO = :SIPNO AND COALESCE(TESLIMEDILEN, 0) > 0"_s,
                              {{u"SIPNO"_s, sipno}})
            .toInt()
        > 0)
        core::refuse(session, messages::Delivered);
}

} // namespace

OrderDeletion checkOrderDeletion(core::Session &session, const platform::Dataset &header)
{
    // Each check ends the call when it fails, so the question is put only for an order that may be
    // deleted.
    core::abortUnless(core::DonemKontrol(session, header.fieldByName(u"TARIH"_s).asDateTime()));
    const double sipno = header.fieldByName(u"SIPNO"_s).asFloat();
    core::abortUnless(core::RefnoKontrol(sipno));
    // The lines as stored, told before the question; the delete tests them
    // again under the delivery lock (guardOrderDeletion).
    refuseDelivered(session, sipno);
    // The answer decides only about the documents: anything but Evet returns documents as false
    // and the call still ends normally.
    return {core::MesajGoster(messages::DeleteDocumentLinks, u"Dikkat"_s, core::MesajTipi::EvetHayir)
            == core::mesajSonucu::Evet};
}

void guardOrderDeletion(core::Session &session, const platform::Dataset &header)
{
    const double sipno = header.fieldByName(u"SIPNO"_s).asFloat();
    documents::lockOrderDeliveries(session.DBConn, sipno);
    // Must stand between the lock and the test: refuseDelivered reads the stored TESLIMEDILEN,
    // which is only current once it has been recomputed.
    documents::recomputeOrderDeliveries(session, sipno, documents::GivenQuantities::Kept);
    refuseDelivered(session, sipno);
}

void removeOrderRows(core::Session &session, const platform::Dataset &header, const OrderDeletion &deletion)
{
    platform::Database &db = session.DBConn;
    const double sipno = header.fieldByName(u"SIPNO"_s).asFloat();
    const platform::SqlParams key{{u"SIPNO"_s, sipno}};
    if (deletion.documents)
        db.exec(u"DELETE FROM BELGE WHERE SIPNO = :SIPNO"_s, key);
    // The tickets themselves are kept; without this they would go on pointing to an order number
    // that is gone.
    db.exec(u"UPDATE ARZ SET SIPREFNO = 0, AKTAR = '' WHERE SIPREFNO = :SIPNO"_s, key);
    // The lines themselves are the lines writer's.
    db.exec(u"DELETE FROM SIPTAKIPH WHERE SIPNO = :SIPNO"_s, key);
    db.exec(u"DELETE FROM NOTYAZ WHERE YAZIKODU = :YAZIKODU"_s, {{u"YAZIKODU"_s, orderNoteKey(sipno)}});
    core::LogBilgiYaz(session, u"SIPM"_s, u"D"_s, u"OLDSIPNO="_s + QString::number(sipno, 'f', 0), QString(),
                      u"Müş.Kod: "_s + header.fieldByName(u"KODU"_s).asString() + u",Tarih: "_s
                          + header.fieldByName(u"TARIH"_s).asDateTime().date().toString(u"dd.MM.yyyy"_s) + u",Tutar: "_s
                          + QString::number(header.fieldByName(u"GENTOP"_s).asFloat(), 'f',
                                            session.slot<core::Formats>().CarDec));
}

} // namespace vexa::orders
