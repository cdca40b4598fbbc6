#pragma once

#include "tests/support/testpaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace vexa::testing {

/// A file of tests/messaging/golden: a mail, a gateway request.
inline QByteArray goldenFile(const QString &name)
{
    QFile file(vexa::testing::testPath("mailGoldenDir", name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Keeps what a test made beside its golden file's name in the working
/// folder, for a look when they differ.
inline void keepActual(const QString &name, const QByteArray &actual)
{
    QFile file(QDir::current().filePath(name + QStringLiteral(".actual")));
    if (file.open(QIODevice::WriteOnly))
        file.write(actual);
}

/// Expects `actual` to be the golden file `name`, and keeps it when not.
inline void expectGolden(const QString &name, const QByteArray &actual)
{
    const QByteArray golden = goldenFile(name);
    if (actual != golden)
        keepActual(name, actual);
    EXPECT_EQ(actual, golden) << "see " << name.toStdString() << ".actual in the test's working folder";
}

} // namespace vexa::testing
