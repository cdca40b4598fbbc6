#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vexa::testing {

/// A file of tests/printing/golden: raw printer bytes, a text page.
inline QByteArray goldenFile(const QString &name)
{
    QFile file(QStringLiteral(VEXA_PRINTING_GOLDEN_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace vexa::testing
