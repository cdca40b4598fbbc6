#pragma once

#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::orders {

/// The depots of a waybill or an invoice that delivers order lines. While
/// STK_DEPO names a depot, the document and every line take it. Without
/// one, each line takes its order line's depot, and the document the first
/// of them or, when no line names one, the firm's only depot; so a firm
/// that keeps one depot never sees a delivery refused for want of one.
struct DeliveryDepots
{
    QString header;
    bool fixed = false;

    /// The depot of a line whose order line names `own`; empty for the
    /// document's.
    QString line(const QString &own) const { return fixed ? QString() : own.trimmed(); }
};

/// The depots for order lines whose own depots are `lineDepots`, in the
/// lines' order.
DeliveryDepots deliveryDepots(core::Session &session, const QStringList &lineDepots);

} // namespace vexa::orders
