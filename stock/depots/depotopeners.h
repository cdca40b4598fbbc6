#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::stock {

/// Registers the openers of the balances by depot, shelf and container,
/// the container list and the consignment balances.
void registerDepotBalances(core::Registry &registry);

} // namespace vexa::stock
