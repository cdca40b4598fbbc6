#pragma once

#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// The folder of the help documents: parameter YRD_PATH (trimmed), or the
/// program folder's "yardim" when that is blank.
QString yardimPath(core::Session &session);

/// The names (without folder) of the PDF files directly in `folder`, the
/// extension in any letter case, in name order; none for a missing folder.
QStringList YardimAllFiles(const QString &folder);

} // namespace vexa::shell
