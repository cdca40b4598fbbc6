#pragma once

#include "core/registry/module.h"

namespace vexa::accounts {

/// Customer and supplier accounts: the account cards of every kind, account
/// movements and vouchers, statements and balance reports.
class AccountsModule final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::accounts
