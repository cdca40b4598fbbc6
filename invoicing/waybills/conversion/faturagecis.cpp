#include "invoicing/waybills/conversion/faturagecis.h"

#include "invoicing/documents/kindnumber.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/waybills/waybillkinds.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "documents/copier/evrakaktar.h"
#include "framework/forms/recordeditor.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/abort.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using platform::Dataset;

namespace {

/// The waybill's copier kind into an invoice.
constexpr int WaybillToInvoice = 3;

bool blank(const Dataset &header, const QString &field)
{
    return header.fieldByName(field).asString().trimmed().isEmpty();
}

} // namespace

double faturaGecis(core::Session &session, StockDocument &waybill, framework::RecordEditor &editor,
                   const std::function<void()> &save)
{
    Dataset &header = waybill.header;
    if (!header.isActive() || header.isEmpty())
        return 0;
    if (!blank(header, u"DEPOKOD"_s) && !blank(header, u"DEPOKODK"_s)) {
        core::UyariGoster(messages::TransferNotInvoiced);
        return 0;
    }
    if (header.fieldByName(u"FATFISNO"_s).asFloat() > 0) {
        core::UyariGoster(messages::WaybillAlreadyInvoiced);
        return 0;
    }
    if (header.isEditing()) {
        core::UyariGoster(messages::SaveFirst);
        return 0;
    }
    if (core::MesajGoster(messages::InvoiceWaybillQuestion, u"Uyarı"_s, core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return 0;

    const double key = header.fieldByName(u"FISNO"_s).asFloat();
    // The lock is taken and given back outside the transaction, so that
    // neither comes back with it.
    header.edit();
    double invoice = 0;
    try {
        platform::Transaction transaction(session.DBConn);
        // The invoice takes the number the waybill names for it, else the
        // next of its kind, had first so that the numbering lock comes
        // before the keys the conversion takes.
        const WaybillKind *kind = waybillKindNamed(header.fieldByName(u"FISTURU"_s).asString());
        const QString number = blank(header, u"FATURANO"_s) && kind
                                   ? nextNumberOfKind(session, u"STKFIS"_s, kind->invoiceKind)
                                   : QString();
        invoice = documents::EvrakAktar(session, WaybillToInvoice, key);
        if (invoice > 0) {
            if (!number.isEmpty())
                session.DBConn.exec(u"UPDATE STKFIS SET EVRAKNO = :EVRAKNO WHERE FISNO = :FISNO"_s,
                                    {{u"EVRAKNO"_s, number}, {u"FISNO"_s, invoice}});
            platform::Query row(session.DBConn, u"SELECT FISNO, EVRAKNO, TARIH FROM STKFIS WHERE FISNO = :FISNO"_s);
            row.bind(u"FISNO"_s, invoice).exec();
            if (!row.next())
                throw platform::Abort();
            header.fieldByName(u"FATFISNO"_s).setValue(row.number(u"FISNO"_s));
            header.fieldByName(u"FATURANO"_s).setValue(row.text(u"EVRAKNO"_s));
            header.fieldByName(u"FTARIH"_s).setValue(row.value(u"TARIH"_s));
            save();
            transaction.commit();
        }
    } catch (const platform::Abort &) {
        // The conversion or the save has told why.
        invoice = 0;
    }
    if (invoice <= 0) {
        // The failed save kept what it had decided in the header and the
        // lines (the invoice's key): both are read again as stored.
        if (header.isEditing())
            header.cancel();
        platform::QueryDataset stored(session.DBConn);
        stored.setSql(u"SELECT * FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, key}});
        stored.open();
        editor.Data2Temp(stored);
        waybill.loadLines();
        return 0;
    }
    editor.unlock();
    return invoice;
}

} // namespace vexa::invoicing
