#pragma once

#include "edocuments/sendform/listedinvoice.h"

#include <QString>

#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

/// The checks before an invoice is sent, in order, the first failure's
/// warning (the key, a blank and the text); nothing when all pass: the
/// firm's details and tax number (10 digits, a person firm's 11), the
/// customer's likewise, the invoice's 16-character number, a unit code
/// for every line's unit, and amounts the document can be written from (a
/// foreign currency with its session currency, no VAT rate of 0 beside a
/// second rate, no line in another currency without a quantity).
std::optional<QString> checkBeforeSending(core::Session &session, const ListedInvoice &invoice);

/// How an invoice was sent before.
enum class EarlierSend {
    /// Never, or every send failed.
    None,
    /// It has its UUID and a logged send of a code of 0 or more.
    Sent,
    /// Sent, and its last verdict is "Fatura reddedildi": it may go again.
    Rejected,
};
EarlierSend earlierSend(core::Session &session, double fisno);

} // namespace vexa::edocuments
