#pragma once

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

/// The bank payment of a closed invoice, inside the save's transaction;
/// throws, shows nothing. Removes the previous payment (KAPBREFNO); with a
/// bank BKODU writes the BANKAH movement ("35", "BCHS", "B" for goods out,
/// GC "C"; "36", "ACHS", "A" otherwise) under a new BREFNO and its settling
/// account row (source "B", linked by BREFNO) on the side opposite the
/// invoice's row. Returns the new BREFNO, 0 without a bank.
double bankaharupd(core::Session &session, const platform::Dataset &header);

/// Removes bank movement `brefno` and the account rows tied to it; nothing
/// for a key of 0 or below.
void removeBankPayment(core::Session &session, double brefno);

} // namespace vexa::invoicing
