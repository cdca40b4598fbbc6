#pragma once

// What poppler's tools tell of a PDF file: its PDF/A identification, its
// fonts and its soft masks; shared by the writer's and the outputs' tests.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace vexa::testing::pdf {

/// The standard output of `tool` run on `arguments`; empty when it fails.
inline QString toolOutput(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// The PDF/A part and conformance its XMP metadata names ("1B"), empty
/// when it names none (pdfinfo -meta).
inline QString pdfaIdentification(const QString &path)
{
    const QString meta = toolOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path});
    const auto value = [&meta](const QString &name) {
        const QRegularExpression pattern(QStringLiteral("pdfaid:%1(?:=\"|>)([^\"<]*)").arg(name));
        return pattern.match(meta).captured(1);
    };
    return value(QStringLiteral("part")) + value(QStringLiteral("conformance"));
}

/// Each font of the file (pdffonts) as "name emb", emb "yes" or "no".
inline QStringList fonts(const QString &path)
{
    const QStringList lines = toolOutput(QStringLiteral("pdffonts"), {path}).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() < 2)
        return {};
    // The columns are as wide as the dashes under the heading; emb is the fourth.
    const QStringList dashes = lines.at(1).split(u' ', Qt::SkipEmptyParts);
    if (dashes.size() < 4)
        return {};
    const qsizetype embAt = dashes.at(0).size() + dashes.at(1).size() + dashes.at(2).size() + 3;
    QStringList out;
    for (const QString &line : lines.mid(2))
        out << line.left(dashes.at(0).size()).trimmed() + u' ' + line.mid(embAt, 3).trimmed();
    return out;
}

/// How many masks (the transparent parts of pictures: a soft mask or a
/// stencil) the file's pages use (pdfimages -list).
inline int pictureMasks(const QString &path)
{
    int masks = 0;
    for (const QString &line : toolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).split(u'\n')) {
        const QString type = line.split(u' ', Qt::SkipEmptyParts).value(2);
        masks += type == QStringLiteral("smask") || type == QStringLiteral("mask");
    }
    return masks;
}

} // namespace vexa::testing::pdf
