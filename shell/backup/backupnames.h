#pragma once

#include <QString>

namespace vexa::shell {

/// Whether `name` may name a backup file inside its folder: not blank, no
/// folder separator, no "..", no "%" (a crontab line would read it as a
/// line break) and no control character. A backup never lands outside the
/// folder it was given.
bool isPlainBackupName(const QString &name);

/// `folder` and `name` joined with one "/", whether or not the folder ends
/// in one.
QString backupFilePath(const QString &folder, const QString &name);

} // namespace vexa::shell
