#pragma once

#include "core/registry/module.h"

namespace vexa::orders {

/// Orders, purchasing and import files: customer and supplier orders of
/// seven kinds, their form and the typed call through which other
/// documents fill them. Registers the orders' menu codes and opener, where
/// an order's documents lie, the template chooser's kind of the order form
/// and the orders of the change-history list.
class OrdersModule final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::orders
