#pragma once

#include <chrono>

namespace vexa::core {
class InstallationSettings;
class Session;
} // namespace vexa::core

namespace vexa::edocuments {

struct SendKind;

/// How a workstation's claim of an invoice's send ended.
enum class SendClaim {
    /// The invoice is this send's until it is recorded or released.
    Taken,
    /// It was sent before (earlierSend), by now perhaps by another
    /// workstation.
    SentBefore,
    /// Another send holds it, one younger than claimLifetime.
    Sending,
};

/// Claims the document `fisno` of `kind` for a send before anything goes to
/// the integrator, in a short transaction of its own under the lock
/// "EFGONDERIM:", the kind's table, ";" and the key, so that two workstations never both
/// hand it over: refused when it was sent before (one whose last verdict is
/// a rejection too, unless `againAfterRejection`: the user chose to send
/// it again) or while another claim holds; otherwise its `EFGONDERIM` row
/// (the server's time, the user) replaces an expired one. Nothing is held
/// over the exchange: the row is the claim.
SendClaim claimSend(core::Session &session, const SendKind &kind, double fisno, bool againAfterRejection);

/// Drops the invoice's claim: after a send that failed or was refused, or
/// inside the transaction that records a send.
void releaseSend(core::Session &session, const SendKind &kind, double fisno);

/// How long a claim holds when its send never ended (a workstation that
/// stopped mid-send): twice the transfer's whole time limit, for the login
/// and the transfer, and five minutes for the document and its package.
/// An older claim counts as free.
std::chrono::seconds claimLifetime(const core::InstallationSettings &installation);

} // namespace vexa::edocuments
