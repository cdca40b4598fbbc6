#pragma once

#include "documents/deliveries/documentlink.h"

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
class SqlCondition;
} // namespace vexa::platform

namespace vexa::documents {

/// Keeps a delivering save from delivering an order line beyond what was
/// ordered, whatever made the document. Called by the slip's and the
/// waybill's save once the document's lines are written, inside the save's
/// transaction: takes the delivery lock of every order the document's lines
/// deliver (lockOrderDeliveries, in key order, held to the save's commit, so
/// two workstations delivering one order, or delivering it and saving it,
/// take turns), recomputes those orders from all their deliveries with
/// their lines' VERILEN cleared (recomputeOrderDeliveries), and refuses the
/// save (refuseOverDelivered over the lines it delivers). A slip's lines
/// that came with a waybill deliver through the waybill and are not its to
/// guard. The refusal is the transaction's platform::UserError: the
/// caller's rollback leaves nothing written.
void guardOrderDeliveries(core::Session &session, DocumentLink link, double documentKey);

/// The delivery lock of order `sipNo`, held until the open transaction ends
/// (Database::lockUntilTransactionEnds "SIPTESLIM:" and the key): every
/// save that delivers the order, and the order's own save and deletion,
/// take it before they write its lines or test its delivered quantities.
/// Several are taken in key order.
void lockOrderDeliveries(platform::Database &db, double sipNo);

/// Refuses (platform::UserError, inside the caller's transaction) when an
/// order line among `lines` has delivered and to deliver (TESLIMEDILEN +
/// VERILEN) beyond its MIKTAR, both rounded with Yuvarla at STK_MIKDEC:
/// "Teslim edilen miktar sipariş miktarını geçiyor", "Sipariş: " and the
/// first such line's order number (its key without one), "Stok: " and its
/// stock. `lines` is a condition on the order lines `H` (SIPH) and their
/// orders `M` (SIPM).
void refuseOverDelivered(core::Session &session, const platform::SqlCondition &lines);

} // namespace vexa::documents
