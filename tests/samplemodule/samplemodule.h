#pragma once

#include "core/registry/module.h"

namespace vexa::sample {

/// A subsystem of one table, built by the tests only: what adding a
/// subsystem takes (docs/modules.md). Its menu entry "9001" opens the card
/// of its table on the screen its system-definition file ships.
class SampleModule final : public core::Module
{
public:
    static constexpr const char *MenuCode = "9001";
    static constexpr const char *FormName = "fornek";

    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::sample
