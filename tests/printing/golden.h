#pragma once

#include "tests/support/testpaths.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vexa::testing {

/// A file of tests/printing/golden: raw printer bytes, a text page.
inline QByteArray goldenFile(const QString &name)
{
    QFile file(vexa::testing::testPath("printingGoldenDir", name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace vexa::testing
