#pragma once

#include "messaging/mailmessage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

struct MailRequest;

/// The mail being composed: what one compose dialog (or one send at once)
/// holds from MailGonder's preparation to the send. Each MailGonder call
/// has its own.
struct PendingMail
{
    /// The request's codes and address elements, position for position:
    /// the accounts that get an activity.
    QStringList codes;
    QStringList addresses;
    /// The activity code, possibly asked; empty: no activity is written.
    QString activity;
    double quotationNo = 0;
    double projectNo = 0;
    double orderNo = 0;

    /// Address texts as the dialog shows them ("a@x; b@y").
    QString to;
    QString cc;
    QString bcc;
    QString subject;
    QString body;
    bool html = false;
    /// Files attached, read when the mail was prepared.
    QList<MailAttachment> attachments;
    /// The signature's pictures, inline parts of an HTML body.
    QList<MailAttachment> pictures;
};

/// Prepares the mail of `request`: with activities kept (MAILAKTIVITE
/// "E"), an activity code missing while some code is given is asked
/// ("Aktivite Kodu"), and left blank the user is asked whether to go on
/// without an activity; any answer but Evet gives none. Then the body with
/// the signature of the work folder, the attachments read, and every
/// non-blank address element in To when MAILGIZLI is "H", else in Bcc.
/// An attachment that cannot be read is a UserError.
std::optional<PendingMail> prepareMail(core::Session &session, const MailRequest &request);

/// A file read as an attachment, named after its base name; a UserError
/// when it cannot be read.
MailAttachment attachmentOf(const QString &path);

} // namespace vexa::messaging
