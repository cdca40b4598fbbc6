#pragma once

#include "documents/deliveries/documentlink.h"

namespace vexa::core {
class Session;
}

namespace vexa::documents {

/// Keeps a delivering save from delivering an order line beyond what was
/// ordered, whatever made the document. Called by the slip's and the
/// waybill's save once the document's lines are written, inside the save's
/// transaction: takes the delivery lock of every order the document's lines
/// deliver (in key order, held to the save's commit, so two workstations
/// delivering one order take turns), recomputes those orders from all
/// their deliveries with their lines' VERILEN cleared
/// (recomputeOrderDeliveries), and refuses the save
/// ("Teslim edilen miktar sipariş miktarını geçiyor", the order's number
/// and the stock named) when a line the document delivers has received more
/// than its MIKTAR, both at STK_MIKDEC. A slip's lines that came with a
/// waybill deliver through the waybill and are not its to guard. The
/// refusal is the transaction's platform::UserError: the caller's rollback
/// leaves nothing written.
void guardOrderDeliveries(core::Session &session, DocumentLink link, double documentKey);

} // namespace vexa::documents
