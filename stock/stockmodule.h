#pragma once

#include "core/registry/module.h"

namespace vexa::stock {

/// Stock: the stock card and its definitions, movements, serial numbers,
/// labels, counting and the stock reports.
class StockModule final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::stock
