#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vexa::shell {

/// The lines of a small text file together with how the file wrote them,
/// so that lines read and written back unchanged give the file's bytes
/// again: its encoding (a byte-order mark for UTF-8 or UTF-16, else UTF-8
/// when the bytes are valid UTF-8, else Windows-1254), its line break (the
/// first one met) and whether the last line ends with one. A new file is
/// UTF-8 without a mark, with "\n" after every line.
class TextLines
{
public:
    enum class Encoding { Utf8, Utf8WithMark, Utf16LE, Utf16BE, Windows1254 };

    static TextLines fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;

    /// The file's lines; a missing file has none and the new file's format.
    /// Throws UserError when the file exists but cannot be read.
    static TextLines readFile(const QString &path);
    /// Replaces the file in one step. Throws UserError naming it when it
    /// cannot be written.
    void writeFile(const QString &path) const;

    QStringList lines;
    Encoding encoding = Encoding::Utf8;
    QString lineBreak = QStringLiteral("\n");
    bool lastLineBroken = true;
};

} // namespace vexa::shell
