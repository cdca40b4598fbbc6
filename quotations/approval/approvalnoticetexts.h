#pragma once

#include "messaging/mailrequest.h"

#include <QList>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

class QuotationDocument;

/// One text message of a notice: its recipients, their card kind ("P"
/// personnel, "K" the customer's card), its text and activity code.
struct SmsNotice
{
    messaging::AliciListesi recipients;
    QString cKartTipi;
    QString text;
    QString activity;
};

/// What OnayBildirimGonder sends for one step: mails to leave at once as
/// plain text, and text messages.
struct ApprovalNoticeSet
{
    QList<messaging::MailRequest> mails;
    QList<SmsNotice> texts;
};

/// The notices of kind `kind` for the quotation the document holds, sent by
/// the current user: "O" (an approval step, approved or forwarded) to the
/// other people of its chain, "S" (the order step) to them and to every
/// person with SIPOZELMAIL "E", and with TEKONAYMAILMUS / TEKONAYSMSMUS
/// to the customer (the contact card GORUSULEN names under the account,
/// else the account's card), "SE" (an order refused for the account's
/// shipping block, only while it has one) to every person with
/// SEVKENGELONAY "E". Mail with TEKONAYMAIL "E" (PERS.EMAIL1; the card's
/// EMAIL and a different EMAIL2), text messages with TEKONAYSMS "E"
/// (CEPTEL; the card's CEPTEL and a different CEPTEL2); none with both off.
/// The bodies hold the quotation's header and its lines as a plain-text
/// table; every mail and message carries the activity TEKONAYAKT and the
/// quotation's key. Reads only; database errors pass to the caller.
ApprovalNoticeSet approvalNotices(core::Session &session, const QuotationDocument &document, const QString &kind);

} // namespace vexa::quotations
