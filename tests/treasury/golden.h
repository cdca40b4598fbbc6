#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vexa::testing {

/// A rate document of tests/treasury/golden.
inline QByteArray goldenDocument(const char *name)
{
    QFile file(QStringLiteral(VEXA_TREASURY_GOLDEN_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace vexa::testing
