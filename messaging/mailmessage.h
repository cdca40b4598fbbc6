#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace vexa::messaging {

struct MailAddress
{
    QString name;    ///< display name, may be empty
    QString address; ///< the bare address, local@domain
};

struct MailAttachment
{
    QString fileName;        ///< the name the recipient sees
    QByteArray contentType;  ///< e.g. "application/pdf"; empty = application/octet-stream
    QByteArray data;
    QByteArray contentId;    ///< non-empty: an inline part of the HTML body, referenced as "cid:" + it
};

/// One mail as the sender hands it on. Bcc recipients travel in the
/// envelope only, never in the header.
struct MailMessage
{
    MailAddress from;
    QList<MailAddress> to;
    QList<MailAddress> cc;
    QList<MailAddress> bcc;
    QString subject;
    QString body;
    bool html = false;
    bool highPriority = false;
    QList<MailAttachment> attachments;
};

/// What differs between two builds of the same mail. Tests fix it; a send
/// takes `MimeStamp::now`.
struct MimeStamp
{
    QDateTime date;
    QByteArray messageId; ///< without the angle brackets
    QByteArray boundary;  ///< prefix of the multipart boundaries

    static MimeStamp now(const QString &senderAddress);
};

/// The addresses of a text such as an account's `EMAIL;EMAIL2`: split at ";"
/// and ",", trimmed, blanks skipped. Throws MailError (InvalidHeader) for an
/// address that is not local@domain or carries a line break.
QList<MailAddress> parseAddressList(const QString &text);

/// Throws MailError (InvalidHeader) unless `address` is one plain local@domain.
void checkAddress(const QString &address);

/// The whole RFC 5322 message with its MIME parts, CRLF line ends. Throws
/// MailError (InvalidHeader) for a subject, name or address with CR or LF.
QByteArray composeMime(const MailMessage &message, const MimeStamp &stamp);

} // namespace vexa::messaging
