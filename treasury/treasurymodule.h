#pragma once

#include "core/registry/module.h"

namespace vexa::treasury {

/// Treasury: cash, banks and credit cards, cheques and notes, loans, payment
/// plans, expenses and exchange rates.
class TreasuryModule final : public core::Module
{
public:
    /// The rate windows ("3405", "3406"), the rate download at log-in
    /// (start-up job "OTOKURAL"), the SQL function paracevir, the rate words
    /// of the form designs, the cards of the cash-expense and bank codes and
    /// the bank, credit-card, cheque and note records of the change-history list.
    void registerInto(core::Registry &registry) override;
};

} // namespace vexa::treasury
