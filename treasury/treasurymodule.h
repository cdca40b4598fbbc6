#pragma once

#include "core/registry/module.h"

namespace vexa::treasury {

/// Treasury: cash, banks and credit cards, cheques and notes, loans, payment
/// plans, expenses and exchange rates.
class TreasuryModule final : public core::Module
{
public:
    /// Nothing yet: what the subsystem brings so far comes with its
    /// system-definition file.
    void registerInto(core::Registry &) override {}
};

} // namespace vexa::treasury
