/*
 * Translates between names as the store keeps them and paths on the disk. folderLevels splits a
 * stored text, and resolveFolder walks the levels down from the base, matching each against the
 * entries really there. levelsBelow goes the other way, from a picked folder to levels that
 * storedFolderText can join. The disk is only read here, so a path returned need not exist.
 */
#include "framework/documents/storepaths.h"

#include "core/text/textroutines.h"
#include "platform/db/turkishtext.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace vexa::framework {

namespace {

const QRegularExpression Separators(QStringLiteral("[/\\\\]"));

/// The entry of `folder` that equals `name` ignoring case, else `name`.
QString matchingEntry(const QString &folder, const QString &name, QDir::Filters filters)
{
    const QDir dir(folder);
    // An exact match wins over entries differing in case and spares listing the folder.
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    const QStringList entries = dir.entryList(filters | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString &entry : entries)
        if (platform::turkish::compare(entry, name) == 0)
            return entry;
    return name;
}

/// The canonical form of an existing path, else the cleaned absolute one.
QString comparable(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

QString documentBaseName(const QString &name)
{
    const QString last = name.section(Separators, -1).trimmed();
    // A NUL would cut the name on the disk while the row keeps it whole.
    if (last == QLatin1String(".") || last == QLatin1String("..") || core::hasControlCharacter(last))
        return QString();
    return last;
}

QStringList folderLevels(const QString &text)
{
    QStringList levels;
    for (const QString &part : text.split(Separators, Qt::SkipEmptyParts)) {
        const QString level = part.trimmed();
        if (!level.isEmpty() && level != QLatin1String(".") && level != QLatin1String(".."))
            levels << level;
    }
    return levels;
}

QString storedFolderText(const QStringList &levels)
{
    return levels.join(QLatin1Char('\\'));
}

QString resolveFolder(const QString &base, const QStringList &levels)
{
    QString folder = QDir::cleanPath(base);
    // Each level is sought inside the folder resolved so far, so once one is missing the deeper
    // ones are kept as given.
    for (const QString &level : levels)
        folder = QDir(folder).filePath(matchingEntry(folder, level, QDir::Dirs));
    return folder;
}

QString resolveFile(const QString &folder, const QString &name)
{
    return matchingEntry(folder, name, QDir::Files);
}

std::optional<QStringList> levelsBelow(const QString &base, const QString &picked)
{
    const QString relative = QDir(comparable(base)).relativeFilePath(comparable(picked));
    if (relative == QLatin1String("."))
        return QStringList();
    // A path on another drive stays absolute, and one outside climbs with "../"; a folder named
    // "..x" still counts as inside.
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative == QLatin1String("..")
        || relative.startsWith(QLatin1String("../")))
        return std::nullopt;
    return folderLevels(platform::turkish::toLower(relative));
}

QString numberedName(const QString &name, int number)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts no extension: ".env" with 1 gives ".env1", while "a.tar.gz" gives
    // "a.tar1.gz".
    if (dot <= 0)
        return name + QString::number(number);
    return name.left(dot) + QString::number(number) + name.mid(dot);
}

} // namespace vexa::framework
