#pragma once

#include <QByteArray>
#include <QString>

namespace vexa::messaging {

/// Base64 in lines of 76 characters, each ended by CRLF.
QByteArray base64Lines(const QByteArray &data);

/// A header text as RFC 2047 encoded words ("=?UTF-8?B?…?="), each at most 75
/// characters and never splitting a character; plain ASCII without specials
/// stays as it is. Words after the first start a folded line.
QByteArray encodedWords(const QString &text);

/// A display name ready for an address header: an atom as it is, a quoted
/// string for ASCII with specials, encoded words otherwise.
QByteArray displayName(const QString &name);

/// An RFC 2231 file-name parameter ("filename*=UTF-8''…"), with
/// continuations for a long name.
QByteArray rfc2231Parameter(const QByteArray &attribute, const QString &value);

} // namespace vexa::messaging
