/*
 * Fetches the order handoff here because the header only forward-declares the opener call.
 */
#include "documents/orders/orderdraft.h"

#include "core/openers/formopeners.h"

namespace vexa::documents {

std::shared_ptr<OrderDraftHandoff> OrderDraftHandoff::of(const core::OpenerCall &call)
{
    return ofExtras(call.extras);
}

} // namespace vexa::documents
