#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::invoicing {

/// Gives the ledger's posting batch the invoices of its purchase, sales and
/// expense kinds: the list of those not posted yet, their lines, and the
/// stamp of a posted one.
void registerInvoicePosting(core::Registry &registry);

} // namespace vexa::invoicing
