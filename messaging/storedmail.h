#pragma once

#include <QDateTime>
#include <QString>

namespace vexa::messaging {

/// The file name a sent mail is kept under in the document store: the
/// trimmed first 40 characters of its subject, "_", the server's time
/// (dd.MM.yyyy HH:mm:ss) and ".eml", with what a file name cannot hold
/// blanked (`DosyaAdiTemizle`).
QString storedMailFileName(const QString &subject, const QDateTime &serverTime);

} // namespace vexa::messaging
