#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::accounts {

/// Gives the ledger's posting batch the lists of the account movements,
/// the account transfer vouchers, and the treasury's bank movements and
/// card slips with the titles of their accounts (the first module that
/// sees both), and the stamp of the account movements.
void registerAccountPosting(core::Registry &registry);

} // namespace vexa::accounts
