#pragma once

#include "messaging/mailmessage.h"

#include <QList>
#include <QString>
#include <optional>

namespace vexa::messaging {

/// The user's HTML signature of this workstation, ready for a mail.
struct MailSignature
{
    /// The signature's text, its pictures pointing at their inline parts
    /// ("cid:…").
    QString html;
    /// The signature rendered as plain text (what follows a caller's body).
    QString plainText;
    /// The pictures the signature shows, as inline parts of the mail.
    QList<MailAttachment> pictures;
};

/// The signature in `folder` (the work folder GenelYol): "signature.html",
/// else "signature.htm"; none without either. Each picture whose source is
/// a file relative to the folder ("/" or "\" between its levels) becomes an
/// inline part; a source that names no such file stays as written.
std::optional<MailSignature> readSignature(const QString &folder);

/// The plain-text form of an HTML text, without pictures and trailing blanks.
QString htmlToPlainText(const QString &html);

} // namespace vexa::messaging
