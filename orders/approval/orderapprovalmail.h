#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::orders {

/// Which approval mail of an order (the mode of SiparisOnayMail).
enum class OrderApprovalNotice {
    Request = 0,  ///< to the approvers, once the order awaits approval ("Onay Bekliyor")
    Approved = 1, ///< the notice that it was approved ("Sevkedilebilir")
};

/// One order's approval mail as its stored rows and the firm's settings
/// give it; what SiparisOnayMail sends or says.
struct OrderApprovalMail
{
    enum class Outcome {
        Off,          ///< SIPONAYMAIL "E": nothing is prepared
        StateDiffers, ///< the stored state is not the mail's: nothing is sent or said
        Refused,      ///< `warning` says why nothing is sent
        Ready,
    };

    Outcome outcome = Outcome::Off;
    QString warning;
    /// EMAIL1 of the current user's personnel card.
    QString sender;
    /// The addresses, ";" between.
    QString recipients;
    QString subject;
    /// HTML, the fragments of HtmlMailParcaAl one per line.
    QString body;
};

/// The mail of `notice` for the stored order `sipno` (its SIPM row, its
/// account's FIRMA and its lines with their stocks' names in SIRANO
/// order), sent by the current user (PersKoduAl). Recipients of a request:
/// the EMAIL1 of the personnel card (by KNO) of each user who holds the
/// module right and an action right of M_SIPARIS_TAK21, in the order of
/// their codes, blank addresses left out; of an approval notice:
/// SIPONAYMAILADR and the EMAIL1 of the card of the order's SIPALAN. The
/// checks in their order: the sender's address, then the recipients.
/// Reads only; database errors pass to the caller.
OrderApprovalMail orderApprovalMail(core::Session &session, OrderApprovalNotice notice, double sipno);

/// A recipient list split at its first ";": the To address before it, the
/// copy list (still ";"-separated) after it, empty without a ";".
struct ToAndCopies
{
    QString to;
    QString copies;
};
ToAndCopies splitAtFirstAddress(const QString &recipients);

} // namespace vexa::orders
