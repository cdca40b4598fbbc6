#pragma once

#include "documents/approvals/approvalchain.h"

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quotations {

// The gates of a quotation's approval: the header's ONAYKODU compared on
// the Turkish upper-case forms, the approval workflow the parameter
// ISKONTOYETKI "E".

/// Whether the quotation is approved (ONAYKODU "Onaylandı").
bool isApproved(const QString &onayKodu);
bool isApproved(const platform::Dataset &header);
/// Whether a quotation of state `onayKodu` may go out (its outputs and
/// conversions): approved, or of no state at all while the firm works
/// without the approval workflow. Such a quotation was stored while TEKONAY
/// gave new quotations no state, and no step would ever approve it.
bool isApproved(core::Session &session, const QString &onayKodu);

/// Whether the quotation is closed (KAPALI "E").
bool isClosed(const QString &kapali);
bool isClosed(const platform::Dataset &header);

/// ONAYKODU and KAPALI of a quotation.
struct ApprovalState
{
    QString onayKodu;
    QString kapali;
};

/// The header's ONAYKODU and KAPALI as stored, read afresh by its FISNO:
/// another workstation may have approved or closed it since it was loaded.
/// A quotation not stored yet has them as typed. Read under the lock, so
/// that they stay as read until the caller's save or delete ends.
ApprovalState storedApprovalState(core::Session &session, const platform::Dataset &header);

/// onay_kont, the gate of every output and conversion: true for a quotation
/// that may go out (isApproved with the session), else "Teklif onaylanmamış"
/// is shown; workflow or not. A header holding no record is refused.
bool onay_kont(core::Session &session, const platform::Dataset &header);

/// onay_kont2, the gate of the deletion: true with the workflow off or for
/// a quotation not approved as stored (storedApprovalState), else "Teklif
/// onaylanmış, işlem yapamazsınız" is shown.
bool onay_kont2(core::Session &session, const platform::Dataset &header);

/// teklifBeforeEdit's warning: with the workflow on, a closed quotation
/// (KAPALI "E") is told "Teklif kapalıdır, değişiklik yapmayınız." and its
/// edit goes on.
void warnIfClosed(core::Session &session, const platform::Dataset &header);

/// The approval rows of quotation `fisno` are those of DOSYA "TEKLIF" and
/// this XWHERE: "FISNO=" and the key as a whole number.
QString approvalKey(double fisno);

/// The approval chain of quotation `fisno` (DOSYA "TEKLIF", approvalKey).
documents::ApprovalChain approvalChain(core::Session &session, double fisno);

/// Whether the header holds what was not saved: a new quotation, or changes
/// of the header or (`linesModified`) its lines; the approval steps and the
/// unlock then ask "Önce kaydetmelisiniz".
bool holdsUnsavedChanges(const platform::Dataset &header, bool linesModified);

/// Whether the current user may approve the stored quotation now (the
/// "Onayla" step is open to him): the workflow on, the quotation open and
/// not approved, its latest approval row pending with him ("-") or pending
/// with the finance department ("FB") for a finance user.
bool mayApprove(core::Session &session, const platform::Dataset &header);

/// Writes the first approval rows of a new quotation for `personnel`: "Y"
/// and, continuing it, a pending "-" (KayitOnayEkle). Inside the caller's
/// transaction; database errors pass to the caller.
void writeCreationRows(core::Session &session, double fisno, const QString &personnel);

} // namespace vexa::quotations
