#pragma once

#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vexa::testing {

/// What pdfinfo (poppler-utils) reads of a PDF file: its document
/// information and page count by field ("Title", "Subject", "Creator",
/// "Pages" …), and under "" what it complained of (a damaged file, a broken
/// cross-reference). Empty when pdfinfo could not read the file at all.
inline QHash<QString, QString> pdfInfo(const QString &path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return {};
    QHash<QString, QString> fields;
    for (const QString &line : QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            fields.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    fields.insert(QString(), QString::fromUtf8(tool.readAllStandardError()).trimmed());
    return fields;
}

} // namespace vexa::testing
