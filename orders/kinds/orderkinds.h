#pragma once

#include "core/rights/documentrights.h"

#include <QString>

#include <span>

namespace vexa::orders {

/// One kind of order: its FISTURU (and FISTURU2 "T" for an import order),
/// the menu code that lists it, the caption of its list, form and filter
/// dialog, its right module, its entry screen, the parameter of a new
/// order's approval state, the slip type and design tag an invoice made
/// from it takes (the tag names the invoice's kind) and the kind of a
/// waybill made from it.
struct OrderKind
{
    QString fisTuru;
    QString fisTuru2;
    QString menuCode;
    QString caption;
    QString module;
    QString screen;
    QString approvalParameter;
    QString slipCode;
    QString slipDesign;
    QString waybillKind;

    /// Received kinds ("Alınan", "İade alınan", "Konsinye alınan") take the
    /// received orders' field team; the others the given ones'.
    bool received() const;
    bool isImport() const { return fisTuru2 == QLatin1String("T"); }
};

/// The seven kinds, in the menu's order.
std::span<const OrderKind> orderKinds();

/// The kind of `fisTuru` with `fisTuru2` (trimmed; "T" an import order,
/// anything else none); nullptr for a kind no order has.
const OrderKind *orderKindOf(const QString &fisTuru, const QString &fisTuru2 = {});

/// Whether `fisTuru` is one of the six kinds an order may be saved with.
bool isOrderKind(const QString &fisTuru);

/// The orders' table SIPM as core::DocumentRights holds it: opened by
/// siparisAc, an order of its kind's module (none for a kind no order has).
core::DocumentTable orderDocuments();

/// The screen of a kind the table does not know ("0100").
inline constexpr const char *UnknownKindScreen = "0100";

} // namespace vexa::orders
