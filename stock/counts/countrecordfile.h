#pragma once

#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::stock {

/// The lines of the count record file `path`, UTF-8 or else code page
/// 1254; refuses (core::refuse) with "Dosya bulunamadı" when there is no
/// such file.
QStringList recordFileLines(core::Session &session, const QString &path);

/// Saves a terminal's records as "sayimpdl.txt" in the work folder
/// (GenelYol), replacing an earlier one, and gives its path.
QString saveTerminalRecords(core::Session &session, const QStringList &lines);

} // namespace vexa::stock
