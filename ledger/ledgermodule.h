#pragma once

#include "core/registry/module.h"

namespace vexa::ledger {

/// General ledger: the chart of accounts, vouchers, postings, the statutory
/// books and financial statements.
class LedgerModule final : public core::Module
{
public:
    /// Nothing yet: what the subsystem brings so far comes with its
    /// system-definition file.
    void registerInto(core::Registry &) override {}
};

} // namespace vexa::ledger
