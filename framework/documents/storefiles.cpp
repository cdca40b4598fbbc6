#include "framework/documents/storefiles.h"

#include "framework/documents/storepaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <functional>
#include <system_error>

namespace vexa::framework {

namespace {

/// Numbered names tried before a copy gives up: a bound, so that a folder
/// that takes no file cannot keep the search going.
constexpr int NameLimit = 100000;

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool taken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

/// A file written whole under a hidden name of its folder, removed again
/// unless it is moved to its own name.
class StagedFile
{
public:
    explicit StagedFile(const QString &folder)
    {
        for (int attempt = 0; attempt < 100 && m_path.isEmpty(); ++attempt) {
            const QString candidate = QDir(folder).filePath(
                QStringLiteral(".belge-%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')));
            QFile file(candidate);
            // Made as a plain file is, so that the folder's other users may read it.
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                file.close();
                m_path = candidate;
            } else if (!taken(candidate)) {
                return;
            }
        }
    }
    ~StagedFile()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    bool write(const std::function<bool(QFile &)> &fill) const
    {
        if (m_path.isEmpty())
            return false;
        QFile file(m_path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && fill(file) && file.flush();
    }

    /// Gives the file the name `target`, replacing a file of that name.
    bool moveTo(const QString &target)
    {
        std::error_code error;
        std::filesystem::rename(nativePath(m_path), nativePath(target), error);
        if (error)
            return false;
        m_path.clear();
        return true;
    }

    /// Gives the file the first free one of `name` and its numbered names
    /// from `firstNumber` on: each is claimed by an exclusive create, which
    /// only one workstation wins, and then replaced by this file.
    std::optional<QString> moveToFreeName(const QString &folder, const QString &name, int firstNumber)
    {
        for (int n = firstNumber; n < NameLimit; ++n) {
            const QString candidate = n == 0 ? name : numberedName(name, n);
            const QString target = QDir(folder).filePath(candidate);
            QFile claim(target);
            if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                claim.close();
                if (moveTo(target))
                    return candidate;
                QFile::remove(target);
                return std::nullopt;
            }
            if (!taken(target))
                return std::nullopt;
        }
        return std::nullopt;
    }

private:
    QString m_path;
};

bool copyContent(const QString &source, QFile &into)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        return false;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    while (!from.atEnd()) {
        const qint64 read = from.read(chunk.data(), chunk.size());
        if (read < 0 || into.write(chunk.constData(), read) != read)
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> copyIntoFolder(const QString &source, const QString &folder, const QString &name,
                                      NameClash clash, int firstNumber)
{
    StagedFile staged(folder);
    if (!staged.write([&](QFile &file) { return copyContent(source, file); }))
        return std::nullopt;
    if (clash == NameClash::Replace)
        return staged.moveTo(QDir(folder).filePath(name)) ? std::optional<QString>(name) : std::nullopt;
    return staged.moveToFreeName(folder, name, firstNumber);
}

std::optional<QString> writeIntoFolder(const QByteArray &content, const QString &folder, const QString &name)
{
    StagedFile staged(folder);
    if (!staged.write([&](QFile &file) { return file.write(content) == content.size(); }))
        return std::nullopt;
    return staged.moveToFreeName(folder, name, 0);
}

bool replaceFile(const QString &source, const QString &target)
{
    StagedFile staged(QFileInfo(target).absolutePath());
    return staged.write([&](QFile &file) { return copyContent(source, file); }) && staged.moveTo(target);
}

bool replaceFileContent(const QByteArray &content, const QString &target)
{
    StagedFile staged(QFileInfo(target).absolutePath());
    return staged.write([&](QFile &file) { return file.write(content) == content.size(); }) && staged.moveTo(target);
}

bool sameFile(const QString &a, const QString &b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace vexa::framework
