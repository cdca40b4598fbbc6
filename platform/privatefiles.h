#pragma once

#include <QString>

namespace vexa::platform {

/// Makes the folder `path` and every missing folder above it, each one made
/// readable by its owner only (0700); folders that exist keep their mode.
/// True when the folder exists afterwards.
bool makePrivateFolder(const QString &path);

/// Creates `path` as an empty file readable by its owner only (0600) when
/// no file stands there; an existing file is left as it is. False, with the
/// reason in `error`, when it cannot be made.
bool createPrivateFile(const QString &path, QString *error = nullptr);

} // namespace vexa::platform
