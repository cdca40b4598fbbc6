#pragma once

#include "core/registry/module.h"

namespace vexa::ledger {

/// General ledger: the chart of accounts, vouchers, postings, the statutory
/// books and financial statements.
class LedgerModule final : public core::Module
{
public:
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::ledger
