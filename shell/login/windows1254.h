#pragma once

#include <QByteArray>
#include <QString>

namespace vexa::shell {

/// Windows-1254, the Turkish code page in which older workstations wrote
/// their text files. Every byte decodes to one character (the five bytes
/// the code page leaves free to the control characters of the same
/// number), so any file reads and writes back unchanged.
namespace windows1254 {

QString decode(const QByteArray &bytes);
/// Characters outside the code page become "?".
QByteArray encode(const QString &text);

} // namespace windows1254
} // namespace vexa::shell
