#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

struct PendingMail;

/// What a send did.
struct SentMail
{
    /// The messages the server took: one per group of MAILRECIPCNT recipients.
    int messages = 0;
    /// The stored copy (DOCPATH / DOCFOLDMAIL / …".eml"); empty when the
    /// mail wrote no activity.
    QString storedFile;
};

/// Sends `mail` with the logged-in user's account (`senderAccount`): its
/// recipients, To, Cc and Bcc in that order, cut into messages of at most
/// MAILRECIPCNT (0: 10), each recipient keeping its kind. With an activity
/// code and activities kept (MAILAKTIVITE "E") the first message is stored
/// as an .eml file in the document store's folder DOCFOLDMAIL, never over
/// another file, and every position of `codes` with a code and an address
/// gets a GORUSMELER activity and a BELGE row for that file.
///
/// The rows and the file are written in one transaction that is committed
/// only once the server took every message: a send that fails leaves no
/// row and no file. Refused before anything is sent, as a UserError: no
/// account ("E-posta hesabı tanımlanmamış …"), no recipient, an address
/// that would break the header, a MAILRECIPCNT that is not a whole number,
/// a document store that cannot be reached. A failure of the server is a
/// MailError (a UserError).
SentMail sendPendingMail(core::Session &session, const PendingMail &mail);

} // namespace vexa::messaging
