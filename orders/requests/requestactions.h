#pragma once

#include <QString>

#include <functional>

namespace vexa::core {
class Session;
}

namespace vexa::orders::requests {

/// The approval items of the request list.
enum class ApprovalAction {
    /// "Talep Onay": a proposal is approved, any other request goes back
    /// to a proposal.
    Approve,
    /// "Talep Red": only a proposal.
    Reject,
    /// "Onay İşlemini Geri Al": only an approved or rejected request.
    Undo,
};

/// Runs an approval item on the request `refno` as the list showed it (in
/// `shownState`): one conditional update from that state in one
/// transaction, its "U" history row written only with the change; the
/// approver (PersKoduAl) and the working date stamped, or cleared. An item
/// that does not apply to the state writes nothing. A request another user
/// changed meanwhile is told and left; a failed write is told with the
/// database's text. True when the request changed.
bool runApproval(core::Session &session, ApprovalAction action, double refno, const QString &shownState);

/// Asks for the person who received the goods of a request being closed
/// ("Teslim Alan"), proposing `proposed`; empty: declined.
using ReceiverQuestion = std::function<QString(const QString &proposed)>;

/// "İptal Edilen Miktar Ekle": adds `quantity` to the cancelled quantity of
/// the request, read afresh. Refused on a proposal ("Talep onaylanmamıştır"),
/// for a quantity not above 0 and when met and cancelled would pass the
/// requested quantity (at the stock quantity decimals). Reaching it closes
/// the request ("E", the receiver asked, declining writes nothing), else
/// "K". One conditional update on the values read, with its history row.
bool addCancelledQuantity(core::Session &session, double refno, double quantity, const ReceiverQuestion &receiver);

/// "İptal Edilen Miktarı Sıfırla" once confirmed: the cancelled quantity 0
/// and the state "K" while something is met, else "H".
bool resetCancelledQuantity(core::Session &session, double refno);

} // namespace vexa::orders::requests
