#pragma once

#include "core/registry/module.h"

namespace vexa::accounts {

/// Customer and supplier accounts: the account cards of every kind, account
/// movements and vouchers, statements and balance reports.
class AccountsModule final : public core::Module
{
public:
    /// Nothing yet: what the subsystem brings so far comes with its
    /// system-definition file.
    void registerInto(core::Registry &) override {}
};

} // namespace vexa::accounts
