#include "documents/orders/orderdraft.h"

#include "core/openers/formopeners.h"

namespace vexa::documents {

std::shared_ptr<OrderDraftHandoff> OrderDraftHandoff::of(const core::OpenerCall &call)
{
    return call.extras.value(QLatin1String(extraName)).value<std::shared_ptr<OrderDraftHandoff>>();
}

} // namespace vexa::documents
