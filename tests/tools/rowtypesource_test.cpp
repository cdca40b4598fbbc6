#include "tests/support/testpaths.h"
#include "tests/tools/sysdeftest.h"
#include "tools/sysdef/rowtypesource.h"

#include <QDateTime>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using vexa::tools::CompileError;
using vexa::tools::SysdefCompiler;

namespace {

/// The file's text.
QString textOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return QString::fromUtf8(file.readAll());
}

class RowTypeSourceTest : public vexa::testing::SysdefTest
{
protected:
    /// The dictionary and the sample module's source, to which `extra` adds.
    static SysdefCompiler sampleCompiler(const QString &extra = QString())
    {
        SysdefCompiler compiler;
        compiler.addSource(u"00-dictionary.sysdef"_s, dictionarySource());
        compiler.addSource(u"samplemodule.sysdef"_s, textOf(vexa::testing::SampleModuleFile));
        if (!extra.isEmpty())
            compiler.addSource(u"extra.sysdef"_s, extra);
        return compiler;
    }

    /// The compiler's message for the row types of `tables`, empty when it wrote them.
    QString rowTypesError(const QString &extra, const QStringList &tables) const
    {
        try {
            sampleCompiler(extra).writeRowTypes(u"sample"_s, tables, m_dir.path());
        } catch (const CompileError &e) {
            return e.text();
        }
        return {};
    }

    QString generated(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_dir;
};

// The sample module's table of one column of each type, as the build
// generates its row type: the member types, the column list and every read
// and bind. When a change is meant, the test leaves the new texts beside the
// test program to replace the golden files.
TEST_F(RowTypeSourceTest, TheSampleTableGeneratesTheGoldenHeaderAndSource)
{
    ASSERT_EQ(rowTypesError(QString(), {u"ORNEKTUR"_s}), QString());
    for (const char *name : {"ornektur.h", "ornektur.cpp"}) {
        SCOPED_TRACE(name);
        const QString golden = vexa::testing::testPath("testSourceDir", u"golden/%1.txt").arg(QLatin1String(name));
        const QString actual = textOf(generated(name));
        if (actual != textOf(golden)) {
            const QString written = vexa::testing::testPath("outputDir", u"%1.txt").arg(QLatin1String(name));
            QFile out(written);
            if (out.open(QIODevice::WriteOnly))
                out.write(actual.toUtf8());
            ADD_FAILURE() << "the generated text differs from " << qPrintable(golden) << "; the new text is "
                          << qPrintable(written);
        }
    }
}

// A file whose text is unchanged keeps its time, so that nothing including
// it recompiles; a changed table rewrites it.
TEST_F(RowTypeSourceTest, RewritesOnlyAFileWhoseTextChanged)
{
    ASSERT_EQ(rowTypesError(QString(), {u"ORNEKTUR"_s}), QString());
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-1);
    for (const char *name : {"ornektur.h", "ornektur.cpp"}) {
        QFile file(generated(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(rowTypesError(QString(), {u"ORNEKTUR"_s}), QString());
    EXPECT_EQ(QFileInfo(generated("ornektur.h")).lastModified().toUTC(), old);
    EXPECT_EQ(QFileInfo(generated("ornektur.cpp")).lastModified().toUTC(), old);

    ASSERT_EQ(rowTypesError(u"extend table ORNEKTUR\n  EKALAN V10\nend\n"_s, {u"ORNEKTUR"_s}),
              QString());
    for (const char *name : {"ornektur.h", "ornektur.cpp"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(QFileInfo(generated(name)).lastModified().toUTC(), old);
        EXPECT_TRUE(textOf(generated(name)).contains("EKALAN"_L1));
    }
}

TEST_F(RowTypeSourceTest, RefusesATableThatAsksForNoRowType)
{
    const struct
    {
        const char *what;
        const char *source;
        const char *table;
        const char *error;
    } cases[] = {
        {"no rowtype on the table line", "", "ORNEK",
         "samplemodule.sysdef:4: table ORNEK does not say rowtype, but sample asks for its row type"},
        {"no such table", "", "YOKTABLO", "sysdef: no table YOKTABLO is defined for the row types of sample"},
        {"a file's table", "filetable DOSYATABLO rowtype\n  A V10\nend\n", "DOSYATABLO",
         "extra.sysdef:1: malformed line: a filetable takes only its name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rowTypesError(QString::fromUtf8(c.source), {QLatin1String(c.table)}), QString::fromUtf8(c.error));
        EXPECT_FALSE(QFile::exists(m_dir.filePath(vexa::tools::RowTypeSource::fileStem(QLatin1String(c.table)) + u".h")));
    }
}

} // namespace
