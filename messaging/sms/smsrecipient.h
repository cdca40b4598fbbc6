#pragma once

#include <QString>

namespace vexa::messaging {

/// Who a text message is for: an account of KART or a person of PERS.
enum class RecipientKind {
    Account,   ///< "K": MUSKOD is a KART.KODU
    Personnel, ///< "P": MUSKOD is a PERS.PKODU
    Unknown,   ///< a row typed into the list
};

/// The kind of a recipient list's KARTTIP text ("K", "P").
RecipientKind recipientKindOf(const QString &letter);
/// The KARTTIP text of a kind; empty for Unknown.
QString recipientKindLetter(RecipientKind kind);

/// One row of the SMS window's recipient list (`tmpRecipient`).
struct SmsRecipient
{
    QString MUSKOD;
    QString RECIPIENTNAME;
    QString CEPTEL;
    RecipientKind kind = RecipientKind::Unknown;
};

} // namespace vexa::messaging
