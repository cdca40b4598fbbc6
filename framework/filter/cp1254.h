#pragma once

#include <QByteArray>
#include <QString>

namespace vexa::framework {

// The Windows Turkish code page, which the stored filter files keep. Qt's
// own converters know only the Unicode encodings and Latin-1.

/// `text` in code page 1254; a character the code page lacks becomes "?".
QByteArray toCp1254(const QString &text);
/// `bytes` read as code page 1254; the seven bytes the code page leaves
/// undefined become U+FFFD.
QString fromCp1254(const QByteArray &bytes);

} // namespace vexa::framework
