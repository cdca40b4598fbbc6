#include "orders/delivery/deliverytarget.h"

#include "orders/delivery/deliverymessages.h"
#include "orders/delivery/orderdelivery.h"

#include "core/messages/messageservice.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/turetimhar.h"
#include "invoicing/waybillform/irsaliyeac.h"
#include "invoicing/waybillform/tfirsaliye.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"

namespace vexa::orders {

namespace {

/// Fills, totals and saves the new document of `form`; whether it was stored.
template<class Form>
bool fillAndSave(Form &form, const OrderDelivery &delivery)
{
    invoicing::StockDocument &target = form.document();
    // A form that started no new document (no right to add one) has told why.
    if (target.header.state() != platform::Dataset::State::Insert)
        return false;
    try {
        delivery.fill(target);
        target.proposeNumber();
        target.retotal();
        form.btnpostClick();
    } catch (const platform::Abort &) {
        // Told already; the document stays open with the lines it took,
        // and the order's lock with it.
        return false;
    }
    return !target.header.isEditing();
}

} // namespace

bool deliverIntoNewDocument(core::Session &session, OrderDelivery &delivery, DeliveryTarget target, QObject *sender,
                            const QString &importMark)
{
    if (target == DeliveryTarget::Waybill) {
        core::UyariGoster(delivery::messages::SaveTheWaybill);
        invoicing::Tfirsaliye *form =
            invoicing::irsaliyeAc(session, {.lyeni = true, .SenderForm = sender, .cFisTuru = delivery.waybillKind()});
        return form && fillAndSave(*form, delivery);
    }
    core::UyariGoster(delivery::messages::SaveTheInvoice);
    invoicing::Turetimhar *form = invoicing::furetimharAc(session, {.lyeni = true,
                                                                    .SenderForm = sender,
                                                                    .cno = delivery.slipCode(),
                                                                    .cObjKod = QStringLiteral("0050"),
                                                                    .cFisturu2 = importMark});
    return form && fillAndSave(*form, delivery);
}

} // namespace vexa::orders
