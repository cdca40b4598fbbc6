#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vexa::framework {

// How the names the store keeps become paths. A stored folder text
// (DOCSPECFOLD, a kind folder) keeps "\" between its levels as written and
// is split into levels on use; each level is found among the folders that
// exist ignoring case under the Turkish rules, so a level stored in lower
// case finds the folder a user made as "Ocak" on a disk that tells case.

/// The last part of `name` after any "/" or "\": what a file name may be
/// when it joins a folder. Empty when nothing of a name is left ("", ".",
/// "..", a name ending in a separator) or the part holds a control
/// character.
QString documentBaseName(const QString &name);

/// The levels of a folder text split at "/" and "\"; empty levels, "." and
/// ".." are dropped, so no level leads out of the folder it is joined to.
QStringList folderLevels(const QString &text);

/// The levels joined as the store writes them, with single "\".
QString storedFolderText(const QStringList &levels);

/// `base` followed by `levels`, each level the existing folder that equals
/// it ignoring case (the first in name order when several do), else the
/// level as given (a folder still to be made).
QString resolveFolder(const QString &base, const QStringList &levels);

/// The file `name` in `folder` found ignoring case as above, else `name`.
QString resolveFile(const QString &folder, const QString &name);

/// The levels of `picked` below `base`, in Turkish lower case; nullopt when
/// `picked` is not `base` or a folder inside it.
std::optional<QStringList> levelsBelow(const QString &base, const QString &picked);

/// `name` with `number` before its extension ("rapor.pdf", 2 → "rapor2.pdf";
/// without an extension at the end: "rapor" → "rapor2").
QString numberedName(const QString &name, int number);

} // namespace vexa::framework
