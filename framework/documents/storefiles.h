#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace vexa::framework {

// Files written into folders several workstations share. A file is first
// written whole under a temporary name of the folder, then given its name
// in one step, so nobody sees it half written.

/// What to do when the wanted name is taken.
enum class NameClash {
    /// The next free numbered name ("a.pdf", "a1.pdf", "a2.pdf" …): each
    /// name is claimed by an exclusive create, so two workstations storing
    /// the same name at once keep two files.
    NextFree,
    /// The file of that name is replaced.
    Replace,
};

/// Copies `source` into `folder` as `name` or, by `clash`, under the first
/// free numbered name from `firstNumber` on (0: the name itself); returns
/// the name it took, or nullopt when the copy failed.
std::optional<QString> copyIntoFolder(const QString &source, const QString &folder, const QString &name,
                                      NameClash clash, int firstNumber = 0);

/// Writes `content` into `folder` under `name` or its next free numbered
/// name; returns the name it took, or nullopt when the write failed.
std::optional<QString> writeIntoFolder(const QByteArray &content, const QString &folder, const QString &name);

/// Replaces (or makes) the file `target` with a copy of `source`.
bool replaceFile(const QString &source, const QString &target);
/// Replaces (or makes) the file `target` with `content`.
bool replaceFileContent(const QByteArray &content, const QString &target);

/// Whether the two paths name one file.
bool sameFile(const QString &a, const QString &b);

} // namespace vexa::framework
