/*
 * Reads a stored reference document whole into memory; one that cannot be opened gives an empty
 * array, just as an empty file does.
 */
#pragma once

#include "tests/support/testpaths.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vexa::testing {

/// A rate document of tests/treasury/golden.
inline QByteArray goldenDocument(const char *name)
{
    QFile file(vexa::testing::testPath("treasuryGoldenDir", QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace vexa::testing
