#pragma once

#include "edocuments/sendform/listedinvoice.h"

#include <QString>

#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

struct SendKind;

/// The checks before a document of `kind` is sent, in order, the first
/// failure's warning (the key, a blank and the text); nothing when all
/// pass: the firm's details and tax number (10 digits, a person firm's 11),
/// the customer's likewise, the document's 16-character number, a unit code
/// for every line's unit, and amounts the document can be written from (a
/// foreign currency with its session currency, on an invoice no VAT rate of
/// 0 beside a second rate, no line in another currency without a quantity).
/// The kind's sender's own last check follows (InvoiceSender::missingData).
std::optional<QString> checkBeforeSending(core::Session &session, const SendKind &kind, const ListedInvoice &invoice);

/// How a document was sent before.
enum class EarlierSend {
    /// Never, or every send failed.
    None,
    /// It has its UUID and a logged send of a code of 0 or more.
    Sent,
    /// Sent, and its last verdict is the kind's rejection ("Fatura
    /// reddedildi"): it may go again.
    Rejected,
};
EarlierSend earlierSend(core::Session &session, const SendKind &kind, double fisno);

} // namespace vexa::edocuments
