#pragma once

class QObject;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::accounts {

/// Opens the general-ledger voucher the current movement row is linked to
/// (MHFISNO), or says that it has none. The ledger registers the voucher
/// form; until then its opener answers that it is not available yet.
void openLinkedLedgerVoucher(core::Session &session, const platform::Dataset &row, QObject *sender);

} // namespace vexa::accounts
