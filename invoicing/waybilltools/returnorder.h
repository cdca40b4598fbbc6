#pragma once

#include "documents/orders/orderdraft.h"

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

/// The received-return order kind.
inline const QString ReturnOrderKind = QStringLiteral("İade alınan");

/// The received-return order made from the waybill `waybillKey`: the SIPNO
/// of the SIPM row whose IFISNO is the key, as a whole number; 0 for none.
double linkedReturnOrder(core::Session &session, double waybillKey);

/// The received-return order a waybill makes, as the order form takes it
/// and saves it: the header of the kind "İade alınan" on the working date
/// as order and dispatch date, with the waybill's due date, currency, VAT
/// rates, discounts, GENTOPC and project, its number as the description, a
/// new follow-up reference of its account (ZamanliAdAl) and its key as the
/// order's IFISNO, by which the waybill finds the order again; a line for
/// each of `lines` with a quantity above 0, in order: its item, shelf,
/// barcode, unit, currency, VAT-inclusive flag, quantity, factor, price,
/// rate, discounts and VAT, the account as KULLANICI and the header's
/// project. The lines' cursor does not move.
documents::OrderDraft returnOrderDraft(core::Session &session, const platform::Dataset &waybill,
                                       const platform::Dataset &lines);

} // namespace vexa::invoicing
