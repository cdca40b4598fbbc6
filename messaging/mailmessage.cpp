/*
 * Turns a MailMessage into the text of a MIME mail. composeMime writes the header lines, then
 * wraps the text part in a "related" container when there are inline parts and in a "mixed" one
 * when there are ordinary attachments. Addresses, names, the subject and the attachment fields are
 * checked on the way, and a bad one ends the build with a MailError. Random values and the time
 * enter through MimeStamp, which composeMime is handed and does not create.
 */
#include "messaging/mailmessage.h"

#include "messaging/mailerror.h"
#include "messaging/mimeencoding.h"

#include <QByteArrayList>
#include <QLocale>
#include <QRandomGenerator>
#include <QStringList>

namespace vexa::messaging {

namespace {

const QString invalidHeader = QStringLiteral("E-Posta başlığında geçersiz bilgi var: %1");

// A CR or LF inside a value would end its header line and let the rest be read as a further
// header. NUL is refused along with them.
bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

// The error names the field through `what`, not the offending text.
void checkHeaderText(const QString &text, const QString &what)
{
    if (hasLineBreak(text))
        throw MailError(MailError::Reason::InvalidHeader, invalidHeader.arg(what));
}

// Two hex digits per byte: 16 bytes give 32 characters. Hex keeps the result free of characters
// that would need quoting in a header.
QByteArray randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    return raw.toHex();
}

QByteArray rfc5322Date(const QDateTime &date)
{
    // The C locale keeps day and month names English whatever language the program runs in, as the
    // mail date format demands.
    const QLocale c = QLocale::c();
    const int offset = date.offsetFromUtc() / 60;
    // The sign is taken from the offset itself and the digits from its absolute value. An offset
    // of -210 minutes gives 210 / 60 = 3 and 210 % 60 = 30, so "-0330".
    const int absolute = qAbs(offset);
    return c.toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() + (offset < 0 ? '-' : '+')
           + QByteArray::number(absolute / 60).rightJustified(2, '0')
           + QByteArray::number(absolute % 60).rightJustified(2, '0');
}

QByteArray addressHeader(const QList<MailAddress> &addresses)
{
    QByteArrayList entries;
    for (const MailAddress &entry : addresses) {
        // Checked before the conversion below: an address that passes is plain ASCII, so toLatin1
        // loses nothing.
        checkAddress(entry.address);
        checkHeaderText(entry.name, entry.address);
        const QByteArray address = entry.address.toLatin1();
        entries << (entry.name.trimmed().isEmpty() ? address : displayName(entry.name.trimmed()) + " <" + address + '>');
    }
    // The space after the line break marks a continuation line; without it the second address
    // would be read as a new header.
    return entries.join(",\r\n ");
}

// The part brings its own Content-Type header, so it can stand inside a multipart or directly
// below the mail's header lines.
QByteArray textPart(const MailMessage &message)
{
    return QByteArray("Content-Type: text/") + (message.html ? "html" : "plain")
           + "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64Lines(message.body.toUtf8());
}

QByteArray attachmentPart(const MailAttachment &attachment)
{
    checkHeaderText(attachment.fileName, attachment.fileName);
    const QByteArray type = attachment.contentType.isEmpty() ? QByteArray("application/octet-stream")
                                                             : attachment.contentType;
    // Both values are written into the header as they are. A ">" in the content id would close the
    // angle brackets around it too early.
    if (type.contains('\r') || type.contains('\n') || attachment.contentId.contains('\r')
        || attachment.contentId.contains('\n') || attachment.contentId.contains('>'))
        throw MailError(MailError::Reason::InvalidHeader, invalidHeader.arg(attachment.fileName));
    // The content id alone decides between inline and attachment, the same test by which
    // composeMime sorts the parts.
    const bool isInline = !attachment.contentId.isEmpty();
    QByteArray part = "Content-Type: " + type + ";\r\n " + rfc2231Parameter("name", attachment.fileName) + "\r\n"
                      + "Content-Disposition: " + (isInline ? "inline" : "attachment") + ";\r\n "
                      + rfc2231Parameter("filename", attachment.fileName) + "\r\n"
                      + "Content-Transfer-Encoding: base64\r\n";
    if (isInline)
        part += "Content-ID: <" + attachment.contentId + ">\r\n";
    return part + "\r\n" + base64Lines(attachment.data);
}

// `parameters` follow the boundary ("; type=…").
QByteArray multipart(const QByteArray &subtype, const QByteArray &boundary, const QByteArrayList &parts,
                     const QByteArray &parameters = QByteArray())
{
    QByteArray body = "Content-Type: multipart/" + subtype + ";\r\n boundary=\"" + boundary + '"' + parameters
                      + "\r\n\r\n";
    // Each part starts with its own headers, so it follows the boundary line directly. The closing
    // boundary differs by its trailing "--".
    for (const QByteArray &part : parts)
        body += "--" + boundary + "\r\n" + part + "\r\n";
    return body + "--" + boundary + "--\r\n";
}

} // namespace

MimeStamp MimeStamp::now(const QString &senderAddress)
{
    const QString domain = senderAddress.section(QLatin1Char('@'), 1);
    return {QDateTime::currentDateTime(),
            randomHex(16) + '@' + (domain.isEmpty() ? QByteArray("vexa.invalid") : domain.toLatin1()),
            "=_vexa_" + randomHex(12)};
}

void checkAddress(const QString &address)
{
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // Exactly one "@", neither first nor last. "a@b@c" fails because the first "@" is at 1 and the
    // last at 3; "@b" fails on at > 0.
    bool valid = at > 0 && at == address.lastIndexOf(QLatin1Char('@')) && at < address.size() - 1;
    for (const QChar c : address) {
        // Blanks, control characters and non-ASCII letters are out, and so are the characters with
        // a meaning of their own in an address header, such as "," and "<".
        valid = valid && c.unicode() > 0x20 && c.unicode() < 0x7f
                && !QStringLiteral("<>()[],;:\\\"").contains(c);
    }
    if (!valid)
        throw MailError(MailError::Reason::InvalidHeader,
                        QStringLiteral("Geçersiz e-posta adresi: %1").arg(hasLineBreak(address) ? address.simplified() : address));
}

QList<MailAddress> parseAddressList(const QString &text)
{
    QList<MailAddress> addresses;
    // Must come before the split: trimming the entries would silently drop a line break at either
    // end of one.
    if (hasLineBreak(text))
        throw MailError(MailError::Reason::InvalidHeader, invalidHeader.arg(text.simplified()));
    const QStringList entries = QString(text).replace(QLatin1Char(','), QLatin1Char(';')).split(QLatin1Char(';'));
    for (const QString &entry : entries) {
        const QString address = entry.trimmed();
        if (address.isEmpty())
            continue;
        checkAddress(address);
        addresses << MailAddress{QString(), address};
    }
    return addresses;
}

QByteArray composeMime(const MailMessage &message, const MimeStamp &stamp)
{
    // "konu" is what the user reads as the name of the faulty field.
    checkHeaderText(message.subject, QStringLiteral("konu"));
    QByteArray head = "Date: " + rfc5322Date(stamp.date) + "\r\n";
    head += "From: " + addressHeader({message.from}) + "\r\n";
    if (!message.to.isEmpty())
        head += "To: " + addressHeader(message.to) + "\r\n";
    if (!message.cc.isEmpty())
        head += "Cc: " + addressHeader(message.cc) + "\r\n";
    // A mail to Bcc recipients only still says that it has recipients.
    if (message.to.isEmpty() && message.cc.isEmpty())
        head += "To: undisclosed-recipients:;\r\n";
    // Checked although they are never written: a Bcc address reaches the envelope.
    addressHeader(message.bcc);
    // The subject goes through encodedWords because header lines are ASCII, while the subject may
    // hold Turkish letters.
    head += "Subject: " + encodedWords(message.subject) + "\r\n";
    head += "Message-ID: <" + stamp.messageId + ">\r\n";
    if (message.highPriority)
        head += "X-Priority: 1\r\nImportance: high\r\n";
    // No blank line follows here: `body` begins with a Content-Type header that still belongs to
    // the mail's header block, and the blank line comes after that.
    head += "MIME-Version: 1.0\r\n";

    QByteArrayList inlineParts;
    QByteArrayList attachments;
    // The conditional picks the list that the finished part is appended to; the order within each
    // list stays that of the message.
    for (const MailAttachment &attachment : message.attachments)
        (attachment.contentId.isEmpty() ? attachments : inlineParts) << attachmentPart(attachment);

    // Built from the inside out: the text, then text plus inline parts, then all of that plus the
    // attachments. With one picture and one PDF the result is mixed(related(text, picture), PDF).
    QByteArray body = textPart(message);
    // The two containers may be nested, so each gets its own suffix on the boundary; with a shared
    // one the inner end would also close the outer container. `type` tells the reader the kind of
    // the first part.
    if (!inlineParts.isEmpty())
        body = multipart("related", stamp.boundary + "-related", QByteArrayList{body} + inlineParts,
                         message.html ? QByteArray("; type=\"text/html\"") : QByteArray("; type=\"text/plain\""));
    if (!attachments.isEmpty())
        body = multipart("mixed", stamp.boundary + "-mixed", QByteArrayList{body} + attachments);
    return head + body;
}

} // namespace vexa::messaging
