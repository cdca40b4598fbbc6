#pragma once

#include "orders/requests/requestlist.h"

#include <QList>
#include <QStringList>

namespace vexa::core {
class Session;
}
namespace vexa::invoicing {
class StockDocument;
}
namespace vexa::quotations {
class QuotationDocument;
}

namespace vexa::orders {
class OrderDocument;
}

namespace vexa::orders::requests {

/// A ticked request and what of it a document takes, read afresh.
struct ConversionLine
{
    RequestRow request;
    double quantity = 0;
};

/// Whether the lines take what is still to be met (skipping requests with
/// nothing left) or the whole requested quantity (the quotation).
enum class ConversionQuantity { Remaining, Requested };

/// Every ticked request must be approved: else "\"Onaylanmış Talepler\"
/// seçilmeli" is told and false.
bool checkApproved(const QList<RequestRow> &rows);

/// The lines of the ticked requests in list order, their quantities read
/// again from TALEP (a request met or cancelled meanwhile takes what is
/// left, one with nothing left no line).
QList<ConversionLine> conversionLines(core::Session &session, const QList<RequestRow> &rows, ConversionQuantity quantity);

/// The ticked requests already named by a line of an open order (not
/// closed, not cancelled), each as "TAKIPREFNO / STOKKOD (SIPNO)".
QStringList requestsOnOpenOrders(core::Session &session, const QList<RequestRow> &rows);

/// "Teklif Oluştur": each request a line of the purchase quotation, full
/// quantity, no price; the quotation re-totalled.
void fillQuotation(core::Session &session, quotations::QuotationDocument &document, const QList<ConversionLine> &lines);

/// "Sipariş Oluştur": the first ticked request's account and the working
/// date on the header (also when no line is left); each line its stock,
/// quantity, unit, request key, wanted date and description.
void fillOrder(core::Session &session, OrderDocument &document, const RequestRow &first, const QList<ConversionLine> &lines);

/// The slip and waybill targets of "Depo ..." items.
enum class StockTarget {
    /// "Depo Transfer Fişi Oluştur": the depot and its counter depot.
    Transfer,
    /// "Depo Teslim (Fatura)": a purchase invoice.
    Invoice,
    /// "Depo Teslim (İrsaliye)": a purchase waybill.
    Waybill,
};

/// The stock document of a "Depo ..." item: the first ticked request's
/// depot (or STK_DEPO), its counter depot for a transfer, its account and
/// "G" for an invoice or waybill; each line its stock, quantity, unit,
/// factor of the unit and request key.
void fillStockDocument(core::Session &session, invoicing::StockDocument &document, StockTarget target,
                       const RequestRow &first, const QList<ConversionLine> &lines);

} // namespace vexa::orders::requests
