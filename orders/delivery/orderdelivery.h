#pragma once

#include "invoicing/addlines/satirekle.h"
#include "invoicing/addlines/satirekleirsaliye.h"
#include "orders/approval/orderapprovalrequest.h"
#include "orders/rows/sipm.h"
#include "orders/rows/siph.h"

#include <QDate>
#include <QList>
#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::invoicing {
class StockDocument;
}

namespace vexa::orders {

class OrderDocument;
struct OrderKind;

/// The document an order is delivered into.
enum class DeliveryTarget {
    /// "İrsaliye Geçiş": a waybill of the kind's waybill kind.
    Waybill,
    /// "Fatura Geçiş": an invoice of the kind's slip code ("0050").
    Invoice,
};

/// The header a waybill made from order `order` takes (the waybill kind
/// `kind`, the working date `today`, the delivery's depot `depot`).
invoicing::WaybillHeaderValues waybillHeaderValues(const SipmRow &order, const QString &kind, const QDate &today,
                                                   const QString &depot);
/// The waybill line of order line `line`: its VERILEN as the quantity.
invoicing::WaybillLineValues waybillLineValues(const SiphRow &line);
/// The header an invoice made from order `order` takes: the kind's design
/// tag `designTag`, the order form's import mark `importMark`.
invoicing::SlipHeaderValues slipHeaderValues(const SipmRow &order, const QString &designTag, const QString &importMark,
                                             const QDate &today, const QString &depot);
/// The invoice line of order line `line`: its VERILEN as the quantity.
invoicing::SlipLineValues slipLineValues(const SiphRow &line);

/// "İrsaliye Geçiş" and "Fatura Geçiş" of the stored order an OrderDocument
/// shows, without their windows: the checks under the order's record lock,
/// then the target filled line by line. The lock is the window's when it
/// holds it (the order shown for editing), else taken before the first
/// check and held while this lives (the form keeps it until the target is
/// saved or closed); either way another session converting or editing the
/// order is refused, naming the holder. The order's header and lines are read again
/// from the database, so VERILEN and TESLIMEDILEN are as stored, whatever
/// the screen showed; the document's lines are read again with them.
class OrderDelivery
{
public:
    OrderDelivery(core::Session &session, OrderDocument &document, DeliveryTarget target);
    ~OrderDelivery();
    OrderDelivery(const OrderDelivery &) = delete;
    OrderDelivery &operator=(const OrderDelivery &) = delete;

    /// Checks 1 to 7, each refusal told, ending the conversion: a new order
    /// or `unsavedChanges` ("Önce kaydetmelisiniz"), the lock (`lock`), a cancelled order, an
    /// order not approved for shipping, no shipping date, an unreserved line
    /// (RezerveKontrol), no line with something to deliver ("Teslim edilecek
    /// sipariş bulunamadı"), a line whose VERILEN and TESLIMEDILEN as stored
    /// exceed its quantity at STK_MIKDEC (the delivery guard's refusal),
    /// then the fixed discount's question. A refusal
    /// gives the lock back. True when the conversion may go on.
    bool check(bool unsavedChanges, OrderLock lock);
    /// The waybill's kind, or the invoice's slip code and design tag, by
    /// the order's kind; after check().
    QString waybillKind() const;
    QString slipCode() const;
    QString designTag() const;
    /// Appends one line per order line with VERILEN above 0 to `target`, a
    /// new document of the target's kind (SatirEkleIrsaliye or
    /// SatirEkleFatura), in the order's line order, at the delivery's
    /// depots (deliveryDepots). A refused line ends in platform::Abort with
    /// the lines so far in the target.
    void fill(invoicing::StockDocument &target) const;
    /// Whether the order's record lock is held.
    bool holdsLock() const;
    /// The lock given back: the target was saved or closed.
    void release();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::orders
