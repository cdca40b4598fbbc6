#pragma once

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "tools/sysdef/compileerror.h"
#include "tools/sysdef/sysdefcompiler.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vexa::testing {

/// The sample module's source: the fixture of the compiler's goldens.
inline const QString SampleModuleFile = vexa::testing::testPath("sourceRoot", u"tests/samplemodule/samplemodule.sysdef");

/// A source of a test: its file name, as error messages name it, and text.
struct SysdefSource
{
    const char *name;
    const char *text;
};

/// Sources that the compiler must refuse, and the start of the message
/// (drivers' texts may follow).
struct BadSysdef
{
    const char *what;
    QList<SysdefSource> sources;
    const char *error;
};

/// Compiles the project's dictionary source followed by sources of the test
/// into a file of a temporary folder, and reads the file back.
class SysdefTest : public ::testing::Test
{
protected:
    QString output() const { return m_dir.filePath(QStringLiteral("VXSys.db")); }

    static QString dictionarySource()
    {
        QFile file(QDir(vexa::testing::testPath("sysdefSourceDir")).filePath(QStringLiteral("00-dictionary.sysdef")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    /// The compiler's message, empty when the sources compiled.
    QString compile(const QList<SysdefSource> &sources) const
    {
        try {
            tools::SysdefCompiler compiler;
            compiler.addSource(QStringLiteral("00-dictionary.sysdef"), dictionarySource());
            for (const SysdefSource &s : sources)
                compiler.addSource(QLatin1String(s.name), QString::fromUtf8(s.text));
            compiler.write(output());
        } catch (const tools::CompileError &e) {
            return e.text();
        }
        return {};
    }

    /// Each case is refused with its message and leaves no file.
    void expectRefused(const QList<BadSysdef> &cases) const
    {
        for (const BadSysdef &c : cases) {
            SCOPED_TRACE(c.what);
            const QString error = compile(c.sources);
            EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << qPrintable(error);
            EXPECT_FALSE(QFile::exists(output()));
        }
    }

    /// The rows of a query on the compiled file, a line each, fields joined
    /// by "|", NULL as <null>, so that a failure prints them.
    std::string rows(const QString &sql) const
    {
        platform::Database db;
        platform::ConnectionSettings settings;
        settings.database = output();
        settings.readOnly = true;
        db.open(settings);
        QStringList out;
        platform::Query q(db, sql);
        q.exec();
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i)
                fields << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << fields.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n')).toStdString();
    }

    static std::string lines(const QStringList &expected) { return expected.join(QLatin1Char('\n')).toStdString(); }

private:
    QTemporaryDir m_dir;
};

} // namespace vexa::testing
